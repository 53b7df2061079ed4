#include "ui/LorvaneApp.h"
#include "ui/MainFrame.h"
#include "ui/Resources.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lorvane"));
    QApplication::setDesktopFileName(QStringLiteral("lorvane"));
    InitLorvaneResources();
    CLorvaneApp app;
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (!app.InitInstance(args))
        return 1;
    const int rc = QApplication::exec();
    app.ExitInstance();
    return rc;
}
