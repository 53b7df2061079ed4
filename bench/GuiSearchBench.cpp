// gui_search_bench - times the desktop program's own search: the real main
// window, criteria dialog, start directory dialog and results view, on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise. A run is timed
// from the Begin click to the end of the search (steady clock, in process);
// the window's start-up and tear-down are left out.
//
// usage: gui_search_bench [-c] [-w] [-W] [-E] [-s] [-f FILTER] [-n WARMUP] [-r RUNS] [-m]
//                         -d DIR LORVANE
//
// Prints one line per run ("run 1  0.123456 s  24017 lines"; "warm-up 1 ..."
// for the untimed ones), then the median of the timed runs ("median 0.123456 s
// 24017 lines", with -m also the peak resident set size).
// Message boxes are written to standard error instead of being shown. Exit
// status 0 when every run finished, 1 when one did not, 2 for a refused
// command line.
#include "GuiBenchApp.h"
#include "platform/HeapTuning.h"
#include "search/LineStore.h"
#include "ui/ChildFrame.h"
#include "ui/DocManager.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "ui/Resources.h"
#include "ui/SearchCriteriaDlg.h"
#include "ui/StartDirFilterDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct SBenchOptions {
    QString strLorvane;
    QString strDir;
    QString strFilter = QStringLiteral("*.*");
    bool bMatchCase = false;
    bool bWholeWord = false;
    bool bWildCards = false;
    bool bRegExp = false;
    bool bSubDirs = false;
    int nRuns = 1;
    int nWarmup = 0;
    bool bPeakRss = false;
};

struct SRunResult {
    double dSeconds = 0;
    std::size_t nLines = 0;
};

const char kUsage[] =
    "usage: gui_search_bench [-c] [-w] [-W] [-E] [-s] [-f FILTER] [-n WARMUP] [-r RUNS] [-m]\n"
    "                        -d DIR LORVANE\n"
    "  -c -w -W -E -d -f -s  as for lorvane-find (match case, whole word, wild cards,\n"
    "                        regular expression, start directory, filter, sub-directories)\n"
    "  -n WARMUP             untimed runs first (default 0)\n"
    "  -r RUNS               timed runs, each in a new main window (default 1)\n"
    "  -m                    report the peak resident set size\n";

// Reads the command line in lorvane-find's manner; an empty optional after
// the reason is printed.
std::optional<SBenchOptions> ParseOptions(int argc, char** argv) {
    SBenchOptions o;
    int opt;
    while ((opt = getopt(argc, argv, "cwWEd:f:sn:r:m")) != -1) {
        switch (opt) {
        case 'c':
            o.bMatchCase = true;
            break;
        case 'w':
            o.bWholeWord = true;
            break;
        case 'W':
            o.bWildCards = true;
            break;
        case 'E':
            o.bRegExp = true;
            break;
        case 'd':
            o.strDir = QDir(QString::fromLocal8Bit(optarg)).absolutePath();
            break;
        case 'f':
            o.strFilter = QString::fromLocal8Bit(optarg);
            break;
        case 's':
            o.bSubDirs = true;
            break;
        case 'n':
            o.nWarmup = std::atoi(optarg);
            break;
        case 'r':
            o.nRuns = std::atoi(optarg);
            break;
        case 'm':
            o.bPeakRss = true;
            break;
        default:
            std::fputs(kUsage, stderr);
            return std::nullopt;
        }
    }
    const char* reason = nullptr;
    if (optind + 1 != argc)
        reason = "one LORVANE is needed";
    else if (o.strDir.isEmpty())
        reason = "-d DIR is needed (the desktop search here is a directory search)";
    else if (o.nRuns < 1 || o.nWarmup < 0)
        reason = "-r needs a number of at least 1, -n one of at least 0";
    else if ((o.bWildCards && o.bRegExp) || (o.bWholeWord && (o.bWildCards || o.bRegExp)))
        reason = "-w, -W and -E cannot be combined";
    if (reason != nullptr) {
        std::fprintf(stderr, "gui_search_bench: %s\n%s", reason, kUsage);
        return std::nullopt;
    }
    o.strLorvane = QString::fromLocal8Bit(argv[optind]);
    return o;
}

template <class T> T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr)
        qFatal("no widget %s", name);
    return child;
}

// Clicks `box` when its check mark differs from `bOn`, as a user would, so
// the dialog's own handlers run.
void ClickTo(QCheckBox* box, bool bOn) {
    if (box->isChecked() != bOn)
        box->click();
}

// Fills the criteria dialog, notes the time and clicks Begin.
int DriveCriteria(CSearchCriteriaDlg& dialog, const SBenchOptions& o, Clock::time_point& begin) {
    Child<QCheckBox>(dialog, "IDC_BY_DIRECTORY")->click();
    Child<QComboBox>(dialog, "IDC_FIND_STRING")->setEditText(o.strLorvane);
    ClickTo(Child<QCheckBox>(dialog, "IDC_WILD_CARDS"), o.bWildCards);
    ClickTo(Child<QCheckBox>(dialog, "IDC_REG_EXP"), o.bRegExp);
    ClickTo(Child<QCheckBox>(dialog, "IDC_MATCH_CASE"), o.bMatchCase);
    ClickTo(Child<QCheckBox>(dialog, "IDC_WHOLE_WORD"), o.bWholeWord);
    begin = Clock::now();
    Child<QPushButton>(dialog, "IDC_BEGIN")->click();
    return dialog.result();
}

int DriveStartDir(CStartDirFilterDlg& dialog, const SBenchOptions& o) {
    Child<QLineEdit>(dialog, "IDC_START_DIR")->setText(o.strDir);
    Child<QComboBox>(dialog, "IDC_FILTER")->setEditText(o.strFilter);
    Child<QCheckBox>(dialog, "IDC_SUB_DIRS")->setChecked(o.bSubDirs);
    Child<QPushButton>(dialog, "IDC_START")->click();
    return dialog.result();
}

// One search in a new main window with settings of its own. Returns nothing
// when a dialog refused the input (the message box text is on stderr).
std::optional<SRunResult> RunOnce(const SBenchOptions& o) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    Clock::time_point begin;
    Clock::time_point end;
    bool bRefused = false;
    QEventLoop loop;
    SetDialogHook([&](QDialog& dialog) {
        int result = QDialog::Rejected;
        if (auto* criteria = qobject_cast<CSearchCriteriaDlg*>(&dialog))
            result = DriveCriteria(*criteria, o, begin);
        else if (auto* startDir = qobject_cast<CStartDirFilterDlg*>(&dialog))
            result = DriveStartDir(*startDir, o);
        if (result != QDialog::Accepted) {
            bRefused = true;
            loop.quit();
        }
        return result;
    });

    auto app = std::make_unique<CLorvaneApp>();
    if (!app->InitInstance({}))
        return std::nullopt;
    // The view starts its search once the event loop runs; its busy state
    // ends with the run.
    CLorvaneDocument* document = app->MainFrame()->Docs().Document(0);
    CLorvaneView* view = document->Frames().first()->View();
    QObject::connect(view, &CLorvaneView::StateChanged, &loop, [&] {
        if (document->Doc().m_bStarted && !document->IsBusy()) {
            end = Clock::now();
            loop.quit();
        }
    });
    loop.exec();
    SetDialogHook(nullptr);
    if (bRefused)
        return std::nullopt;
    SRunResult result;
    result.dSeconds = std::chrono::duration<double>(end - begin).count();
    result.nLines = document->Doc().m_listing.Lines().Count();
    app.reset();
    QCoreApplication::processEvents(); // deferred deletes of the closed window
    return result;
}

} // namespace

int main(int argc, char** argv) {
    // As the desktop program does.
    TuneHeapForSearching();
    const std::optional<SBenchOptions> options = ParseOptions(argc, argv);
    if (!options)
        return 2;
    const CGuiBenchApp gui(argv);

    std::vector<double> seconds;
    std::size_t nLines = 0;
    for (int i = 1 - options->nWarmup; i <= options->nRuns; ++i) {
        const std::optional<SRunResult> run = RunOnce(*options);
        if (!run) {
            std::fprintf(stderr, "gui_search_bench: a run did not search\n");
            return 1;
        }
        if (i < 1) {
            std::printf("warm-up %d  %.6f s  %zu lines\n", i + options->nWarmup, run->dSeconds,
                        run->nLines);
        } else {
            std::printf("run %d  %.6f s  %zu lines\n", i, run->dSeconds, run->nLines);
            seconds.push_back(run->dSeconds);
            nLines = run->nLines;
        }
        std::fflush(stdout);
    }
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    const double median = n % 2 != 0 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
    std::printf("median %.6f s  %zu lines", median, nLines);
    if (options->bPeakRss) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("  peak RSS %ld MiB", usage.ru_maxrss / 1024);
    }
    std::printf("\n");
    SetMessageBoxHook(nullptr);
    return 0;
}
