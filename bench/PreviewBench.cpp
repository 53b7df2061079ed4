// gui_preview_bench - times the preview of a hit on the last line of a large
// file through the real windows (offscreen unless QT_QPA_PLATFORM says
// otherwise): a search finds the hit, then each run chooses its listing line
// and waits for the preview's text. Meanwhile a zero-interval timer ticks in
// the window's event loop; the longest pause between two ticks says how long
// the window did not answer.
//
// usage: gui_preview_bench [-s SIZE_MB] [-r RUNS]
//
// Prints one line per run ("run 1  preview 12.345 ms  longest pause 0.456 ms
// 1234 ticks"), then the medians. Exit status 0 when every run showed the hit's
// line, 1 otherwise.
#include "GuiBenchApp.h"
#include "res/resource.h"
#include "search/LineStore.h"
#include "ui/ChildFrame.h"
#include "ui/DocManager.h"
#include "ui/ListingModel.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "ui/PreviewPane.h"
#include "ui/PreviewText.h"
#include "ui/Resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <class T> T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr)
        qFatal("no widget %s", name);
    return child;
}

// A file of `nBytes` bytes of numbered lines whose last line holds the
// only "needle".
bool WriteLargeFile(const QString& path, long nBytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray last = "and the needle on the last line\n";
    QByteArray text;
    text.reserve(nBytes);
    for (int n = 1; text.size() + 80 < nBytes - last.size(); ++n)
        text += "line " + QByteArray::number(n) +
                " of a long file, with words that are not looked for at all\n";
    text += last;
    return file.write(text) == text.size();
}

// Answers the criteria dialog (Lorvane "needle", directory mode) and the
// start directory dialog (`dir`).
void AnswerDialogs(const QString& dir) {
    SetDialogHook([dir](QDialog& dialog) {
        if (dialog.objectName() == QStringLiteral("IDD_SEARCH_CRITERIA")) {
            Child<QComboBox>(dialog, "IDC_FIND_STRING")->setEditText(QStringLiteral("needle"));
            Child<QCheckBox>(dialog, "IDC_BY_DIRECTORY")->click();
            Child<QPushButton>(dialog, "IDC_BEGIN")->click();
        } else if (dialog.objectName() == QStringLiteral("IDD_START_DIR_FILTER")) {
            Child<QLineEdit>(dialog, "IDC_START_DIR")->setText(dir);
            Child<QComboBox>(dialog, "IDC_FILTER")->setEditText(QStringLiteral("*.*"));
            Child<QPushButton>(dialog, "IDC_START")->click();
        } else {
            return int(QDialog::Rejected);
        }
        return dialog.result();
    });
}

} // namespace

int main(int argc, char** argv) {
    long nSizeMb = 20;
    int nRuns = 10;
    int opt;
    while ((opt = getopt(argc, argv, "s:r:")) != -1) {
        if (opt == 's')
            nSizeMb = std::atol(optarg);
        else if (opt == 'r')
            nRuns = std::atoi(optarg);
        else {
            std::fputs("usage: gui_preview_bench [-s SIZE_MB] [-r RUNS]\n", stderr);
            return 2;
        }
    }
    const CGuiBenchApp gui(argv);

    QTemporaryDir work;
    qputenv("XDG_CONFIG_HOME", work.path().toUtf8());
    QDir().mkpath(work.path() + "/lorvane");
    QFile ini(work.path() + "/lorvane/lorvane.ini");
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[Preferences]\nShowPreview=1\n") < 0)
        return 1;
    ini.close();
    const QString tree = work.path() + "/tree";
    QDir().mkpath(tree);
    if (!WriteLargeFile(tree + "/large.txt", nSizeMb * 1024 * 1024)) {
        std::fputs("gui_preview_bench: cannot write the file\n", stderr);
        return 1;
    }
    AnswerDialogs(tree);

    CLorvaneApp app;
    if (!app.InitInstance({}))
        return 1;
    CLorvaneDocument* document = app.MainFrame()->Docs().Document(0);
    CLorvaneView* view = document->Frames().first()->View();
    while (!(document->Doc().m_bStarted && !document->IsBusy()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    SetDialogHook(nullptr);

    CListingModel* model = view->Model();
    QModelIndex hit;
    QModelIndex fileLine;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString text = model->index(row).data().toString();
        if (text.contains(QStringLiteral("needle on the last line")))
            hit = model->index(row);
        else if (text.startsWith(QStringLiteral("     File --- ")))
            fileLine = model->index(row);
    }
    if (!hit.isValid() || !fileLine.isValid()) {
        std::fputs("gui_preview_bench: the search did not list the hit\n", stderr);
        return 1;
    }
    CPreviewPane* pane = view->Preview();
    auto* text = pane->findChild<CPreviewText*>(QStringLiteral("PreviewText"));

    Clock::time_point lastTick;
    Clock::duration longest{};
    int nTicks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
        ++nTicks;
    });
    ticker.start(0);

    std::vector<double> previews;
    std::vector<double> pauses;
    bool bAllShown = true;
    for (int run = 1; run <= nRuns; ++run) {
        // The top of the file first (a short read), so each run reads the
        // whole file again for the hit.
        view->List()->setCurrentIndex(fileLine);
        while (pane->IsReading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();

        const Clock::time_point begin = Clock::now();
        lastTick = begin;
        longest = {};
        nTicks = 0;
        view->List()->setCurrentIndex(hit);
        while (pane->IsReading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents(); // its paint
        const Clock::time_point end = Clock::now();
        const bool bShown = text->toPlainText().contains(QStringLiteral("needle on the last"));
        bAllShown = bAllShown && bShown;
        previews.push_back(Milliseconds(end - begin));
        pauses.push_back(Milliseconds(longest));
        std::printf("run %d  preview %.3f ms  longest pause %.3f ms  %d ticks%s\n", run,
                    previews.back(), pauses.back(), nTicks, bShown ? "" : "  NOT SHOWN");
        std::fflush(stdout);
    }
    std::printf("median  preview %.3f ms  longest pause %.3f ms  (%ld MB file)\n", Median(previews),
                Median(pauses), nSizeMb);
    SetMessageBoxHook(nullptr);
    return bAllShown ? 0 : 1;
}
