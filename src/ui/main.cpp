#include "platform/HeapTuning.h"
#include "ui/CommandLinePrint.h"
#include "ui/FontFallbackNotes.h"
#include "ui/LorvaneApp.h"
#include "ui/MainFrame.h"
#include "ui/Resources.h"

#include <QApplication>

int main(int argc, char** argv) {
    TuneHeapForSearching();
    DropFontFallbackNotes();
    // A print switch shows no window: from a shell without a display it
    // needs none, so it runs without one unless a platform was chosen.
    if (HasPrintSwitch(argc, argv) && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lorvane"));
    QApplication::setDesktopFileName(QStringLiteral("lorvane"));
    InitLorvaneResources();
    CLorvaneApp app;
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (!app.InitInstance(args))
        return app.ExitCode();
    const int rc = QApplication::exec();
    app.ExitInstance();
    return rc;
}
