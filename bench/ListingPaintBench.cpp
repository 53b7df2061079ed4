// listing_paint_bench - times the repaint of the results list while it is
// scrolled page by page through a full Display Frame (32000 lines) with the
// matches highlighted: the real main window, view, model and delegate on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise. Each page is
// scrolled into view and its viewport repainted at once; the repaint is
// timed (steady clock, in process). Then the finding of each page's spans is
// timed alone, and the same pages are repainted without highlighting (an
// empty Find String), for comparison.
//
// usage: listing_paint_bench [-E] [-f] [-r ROUNDS] [-W WIDTH] [-H HEIGHT] [LORVANE]
//   -E         LORVANE is a regular expression (default: a plain search)
//   -f         View > Fixed-Pitch Font on
//   -r ROUNDS  passes over the frame (default 3)
//   -W -H      the window's size (default 1200 x 900)
//   LORVANE    what is highlighted (default "needle"; with -E "[a-z]+_[0-9]+")
//
// Prints the page count and, for the repaint with and without highlighting
// and for finding the spans alone, the median, the 95th percentile and the
// slowest page in milliseconds.
#include "GuiBenchApp.h"
#include "search/LineStore.h"
#include "ui/ChildFrame.h"
#include "ui/DocManager.h"
#include "ui/ListingDelegate.h"
#include "ui/ListingModel.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "ui/Resources.h"

#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrameLines = 32000;

const char* const kWords[] = {"int",     "return",  "value", "buffer", "size_t", "const",
                              "static",  "if",      "else",  "for",    "while",  "count",
                              "check",   "index_7", "data",  "result", "std::",  "auto",
                              "nullptr", "struct",  "void",  "char*",  "len_42", "offset"};

// A source-like line of about `nLength` bytes holding `needle` `nNeedles` times.
std::string SourceLine(std::mt19937& random, std::size_t nLength, const char* needle,
                       int nNeedles) {
    std::string line(static_cast<std::size_t>(random() % 3) * 4, ' ');
    std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
    while (line.size() < nLength)
        line += std::string(kWords[word(random)]) + " ";
    for (int i = 0; i < nNeedles; ++i) {
        const std::size_t at = random() % line.size();
        line.insert(at, std::string(" ") + needle + " ");
    }
    return line;
}

// A listing of one full frame: a header, then files of 20 to 200 hits each
// (a file line, its hit lines, a blank line), lines mostly 40-140 bytes
// with one long line in fifty.
void FillListing(CLorvaneDoc& doc, const char* needle) {
    std::mt19937 random(20240611);
    for (const char* header : {"                                        ** Lorvane for Linux **",
                               "                    Lorvane -> x",
                               "                    Whole Word Option -> NOT Selected",
                               "                    Match Case Option -> NOT Selected", " "})
        doc.m_listing.Append(header);
    int nFile = 0;
    while (doc.m_listing.LineCount() < kFrameLines) {
        doc.m_listing.Append("     File --- /home/me/src/module" + std::to_string(nFile / 40) +
                             "/file" + std::to_string(nFile) + ".cpp");
        ++nFile;
        const int nHits = 20 + static_cast<int>(random() % 180);
        unsigned nLine = 1;
        for (int h = 0; h < nHits && doc.m_listing.LineCount() < kFrameLines - 1; ++h) {
            nLine += 1 + random() % 30;
            char number[16];
            std::snprintf(number, sizeof number, "%05u  ", nLine);
            const std::size_t nLength =
                random() % 50 == 0 ? 600 + random() % 1400 : 40 + random() % 100;
            doc.m_listing.Append(
                number + SourceLine(random, nLength, needle, 1 + static_cast<int>(random() % 3)));
        }
        doc.m_listing.Append(" ");
    }
}

struct SFigures {
    double dMedian = 0, dP95 = 0, dMax = 0;
};

// Scrolls `list` from the top page by page `nRounds` times, repainting
// each page at once; the repaint times in milliseconds.
SFigures TimePages(QListView& list, int nRounds, int& nPages) {
    std::vector<double> ms;
    QScrollBar* bar = list.verticalScrollBar();
    for (int round = 0; round < nRounds; ++round) {
        bar->setValue(0);
        nPages = 0;
        for (int value = 0;; value += bar->pageStep()) {
            bar->setValue(std::min(value, bar->maximum()));
            QCoreApplication::processEvents(); // the scroll's own updates
            const Clock::time_point begin = Clock::now();
            list.viewport()->repaint();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
            ++nPages;
            if (value >= bar->maximum())
                break;
        }
    }
    std::sort(ms.begin(), ms.end());
    SFigures figures;
    figures.dMedian = ms[ms.size() / 2];
    figures.dP95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    figures.dMax = ms.back();
    return figures;
}

// The time the delegate takes to find the highlighted stretches of each
// page's rows, without painting them, in milliseconds.
SFigures TimeSpans(QListView& list, int nRowsAPage) {
    const auto* delegate = qobject_cast<const CListingDelegate*>(list.itemDelegate());
    const QAbstractItemModel& model = *list.model();
    std::vector<double> ms;
    for (int first = 0; first < model.rowCount(); first += nRowsAPage) {
        const Clock::time_point begin = Clock::now();
        for (int row = first; row < std::min(first + nRowsAPage, model.rowCount()); ++row)
            delegate->DisplaySpans(model.index(row, 0));
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)], ms.back()};
}

} // namespace

int main(int argc, char** argv) {
    bool bRegExp = false;
    bool bFixedPitch = false;
    int nRounds = 3;
    int nWidth = 1200;
    int nHeight = 900;
    int opt;
    while ((opt = getopt(argc, argv, "Efr:W:H:")) != -1) {
        switch (opt) {
        case 'E':
            bRegExp = true;
            break;
        case 'f':
            bFixedPitch = true;
            break;
        case 'r':
            nRounds = std::max(1, std::atoi(optarg));
            break;
        case 'W':
            nWidth = std::atoi(optarg);
            break;
        case 'H':
            nHeight = std::atoi(optarg);
            break;
        default:
            std::fputs("usage: listing_paint_bench [-E] [-f] [-r ROUNDS] [-W WIDTH] [-H HEIGHT] "
                       "[LORVANE]\n",
                       stderr);
            return 2;
        }
    }
    const std::string lorvane =
        optind < argc ? argv[optind] : (bRegExp ? "[a-z]+_[0-9]+" : "needle");
    const CGuiBenchApp gui(argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The first document's criteria dialog is cancelled: the bench fills
    // its listing itself.
    SetDialogHook([](QDialog&) { return int(QDialog::Rejected); });

    CLorvaneApp app;
    if (!app.InitInstance({}))
        return 1;
    CMainFrame* frame = app.MainFrame();
    frame->resize(nWidth, nHeight);
    CLorvaneDocument* document = frame->Docs().Document(0);
    while (!document->Doc().m_bStarted)
        QCoreApplication::processEvents();
    CLorvaneDoc& doc = document->Doc();
    FillListing(doc, bRegExp ? "frob_42 check_7" : lorvane.c_str());
    CChildFrame* window = document->Frames().first();
    window->showMaximized();
    CLorvaneView* view = window->View();
    view->SetFixedPitchFont(bFixedPitch);
    view->BuildFrame(0, std::min(doc.m_listing.LineCount(), kFrameLines));
    QCoreApplication::processEvents();
    QListView& list = *view->List();

    doc.m_criteria.m_strFindString = lorvane;
    doc.m_criteria.m_bRegExp = bRegExp;
    int nPages = 0;
    const SFigures on = TimePages(list, nRounds, nPages);
    const SFigures spans = TimeSpans(list, list.verticalScrollBar()->pageStep());
    doc.m_criteria.m_strFindString.clear();
    const SFigures off = TimePages(list, nRounds, nPages);

    std::printf("%d rows in the frame, %d rows a page, %d pages a pass, %d passes\n",
                view->Model()->rowCount(), list.verticalScrollBar()->pageStep(), nPages, nRounds);
    std::printf("highlighting on   median %.2f ms  p95 %.2f ms  max %.2f ms\n", on.dMedian, on.dP95,
                on.dMax);
    std::printf("finding the spans median %.2f ms  p95 %.2f ms  max %.2f ms (no painting)\n",
                spans.dMedian, spans.dP95, spans.dMax);
    std::printf("highlighting off  median %.2f ms  p95 %.2f ms  max %.2f ms\n", off.dMedian,
                off.dP95, off.dMax);
    SetDialogHook(nullptr);
    SetMessageBoxHook(nullptr);
    return 0;
}
