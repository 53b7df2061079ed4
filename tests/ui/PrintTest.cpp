// Printing: the pages of a listing as they come out of a PDF printer (read
// back with pdftotext), Print, Print Preview and Print Setup through their
// commands, and the command line's print switches.
#include "UiTests.h"

#include "platform/ProfileFile.h"
#include "platform/SysCalls.h"
#include "res/resource.h"
#include "search/LineStore.h"
#include "ui/ChildFrame.h"
#include "ui/CommandLinePrint.h"
#include "ui/DocManager.h"
#include "ui/ListingPrinter.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"
#include "ui/PrintCommands.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QMdiArea>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <cmath>

namespace {

using CPageLines = QList<QStringList>; // the lines of each page, in page order

QString LineText(int i) {
    return QStringLiteral("line %1").arg(i, 3, 10, QLatin1Char('0'));
}

// Store lines "line 000", "line 001", ...
void FillStore(CLineStore& store, int nLines) {
    // Store line i holds LineText(i), so a store index and the number printed on its line are the
    // same. This lets the page tests name each page by the index of its first line.
    for (int i = 0; i < nLines; ++i)
        store.Append(LineText(i).toStdString());
}

// A result file of `nLines` such lines with CR LF line ends, under a header line.
QByteArray Listing(int nLines) {
    QByteArray bytes = "** Lorvane for Linux **\r\n";
    for (int i = 1; i < nLines; ++i)
        bytes += LineText(i).toLatin1() + "\r\n";
    return bytes;
}

// The lines "line nFirst" .. "line nEnd - 1".
QStringList LinesFrom(int nFirst, int nEnd) {
    QStringList lines;
    for (int i = nFirst; i < nEnd; ++i)
        lines.append(LineText(i));
    return lines;
}

// Runs pdftotext with `args` and waits up to 60 seconds. On a timeout or a nonzero exit it returns
// an empty string, so callers see no pages or words instead of a failure here.
QString PdfToText(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page of the PDF at `path`, as pdftotext lays it out: one
// entry per page, its lines without trailing blanks, empty lines at its end
// dropped.
CPageLines PdfPageLines(const QString& path) {
    // pdftotext ends every page with a form feed, so "A\fB\f" splits into "A", "B" and "", and
    // removeLast drops the empty tail. Empty output splits into one empty string, which leaves
    // zero pages after removeLast.
    QStringList pages =
        PdfToText({QStringLiteral("-layout"), path, QStringLiteral("-")}).split(QLatin1Char('\f'));
    pages.removeLast(); // what follows the last page's form feed
    CPageLines result;
    for (const QString& page : pages) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            // With -layout, pdftotext pads lines with spaces to place text in columns. Trimming
            // them lets a printed line compare equal to LineText.
            qsizetype n = line.size();
            while (n > 0 && line[n - 1].isSpace())
                --n;
            lines.append(line.left(n));
        }
        // Only blank lines at the end of a page are dropped; blank lines between printed lines
        // stay in place.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        result.append(lines);
    }
    return result;
}

// One word from pdftotext -bbox: its text and the left, top and right edges of its box, in points.
// The bottom edge is not kept.
struct SWord {
    QString strText;
    double xMin, yMin, xMax;
};

// The words of the PDF's first page with their boxes, in points.
QList<SWord> PdfWords(const QString& path) {
    // The -bbox output is HTML with one <word> element per word; -f 1 -l 1 limits it to the first
    // page.
    const QString html =
        PdfToText({QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                   QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
    // Captures xMin, yMin, xMax and the text, and matches yMax without capturing it. The
    // attributes must come in this order or the word is skipped.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
                       "yMax=\"[-\\d.]+\">([^<]*)</word>"));
    QList<SWord> words;
    // Words are kept in the order pdftotext lists them. The tests index into that order, so
    // words[0] is the first word of the first line.
    for (const QRegularExpressionMatch& m : word.globalMatch(html))
        words.append({m.captured(4), m.captured(1).toDouble(), m.captured(2).toDouble(),
                      m.captured(3).toDouble()});
    return words;
}

// A printer that writes the PDF file `path` on A4 sheets with margins of 10
// points all round.
void MakePdfPrinter(QPrinter& printer, const QString& path) {
    // A PDF output format and file name make the printer write the file directly. An A4 sheet is
    // 595 points wide, so 10-point margins give a printable area from 10 to 585 points, the edges
    // the cut tests measure.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Point));
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Prints `store` (60 lines a page) to the PDF file `path`; false when the
// printer refused.
bool PrintToPdf(const CLineStore& store, const QString& path) {
    // Sixty store lines a page; the error text that Print fills is dropped and only its result is
    // returned.
    QPrinter printer(QPrinter::HighResolution);
    MakePdfPrinter(printer, path);
    QString error;
    return CListingPrinter(store, 60).Print(printer, error);
}

} // namespace

// init gives every test a fresh sandbox, and cleanup discards it. The sandbox supplies the
// settings file (Ini()) and collects message boxes (m_arrMessages).
class CPrintTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;

    // The window of a listing of `nLines` lines read from a result file, its
    // first frame built, active and its commands updated.
    CLorvaneView* OpenListing(CLorvaneApp& app, int nLines) {
        // Writes the listing, opens it as a result file and takes the last document in Docs() as
        // the one just opened. It then waits for that document's first frame to be built,
        // activates it and refreshes the commands so Print acts on it. It returns null if opening
        // fails or the frame is never built.
        const QString path = m_pSandbox->Path() + "/listing.lst";
        WriteTestFile(path, Listing(nLines));
        if (!app.OpenResultFile(path))
            return nullptr;
        CMainFrame* frame = app.MainFrame();
        CLorvaneDocument* document = frame->Docs().Document(frame->Docs().Count() - 1);
        CLorvaneView* view = document->Frames().first()->View();
        if (!QTest::qWaitFor([view] { return view->Pager().m_bFrameBuilt; }))
            return nullptr;
        frame->MdiArea()->setActiveSubWindow(document->Frames().first());
        frame->UpdateCommands();
        return view;
    }

  private slots:
    void initTestCase() {
        // Every page check reads a PDF back through pdftotext, so the whole class fails at once if
        // it cannot be found.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext is needed (poppler-utils, installed by scripts/setup)");
    }
    void init() { m_pSandbox = std::make_unique<CUiSandbox>(); }
    void cleanup() { m_pSandbox.reset(); }

    // Through a PDF printer as a print job sees it (written whole by the safe
    // writer) and as a preview sees it (drawn straight onto the printer).
    void pagesHoldSixtyStoreLinesEach_data() {
        QTest::addColumn<int>("nLines");
        QTest::addColumn<int>("nFrom"); // 0: every page
        QTest::addColumn<int>("nTo");
        QTest::addColumn<bool>("bLastFirst");
        QTest::addColumn<QList<int>>("pageFirsts"); // store line that opens each printed page
        QTest::addColumn<bool>("bDirect");
        // Each case runs twice: once through Print, the job route, and once through DrawJob, which
        // draws straight onto the printer.
        for (bool bDirect : {false, true}) {
            const char* route = bDirect ? "drawn on the printer" : "print job";
            QTest::addRow("60 lines, %s", route)
                << 60 << 0 << 0 << false << QList<int>{0} << bDirect;
            // Sixty lines fill exactly one page; the sixty-first starts a second page.
            QTest::addRow("61 lines, %s", route)
                << 61 << 0 << 0 << false << QList<int>{0, 60} << bDirect;
            QTest::addRow("130 lines, %s", route)
                << 130 << 0 << 0 << false << QList<int>{0, 60, 120} << bDirect;
            QTest::addRow("pages 2 to 2, %s", route)
                << 130 << 2 << 2 << false << QList<int>{60} << bDirect;
            // Only three pages exist, so the range 2 to 9 prints pages 2 and 3.
            QTest::addRow("pages 2 to 9, %s", route)
                << 130 << 2 << 9 << false << QList<int>{60, 120} << bDirect;
            // LastPageFirst reverses the order of the pages: the page starting at 120 comes first,
            // then 60, then 0.
            QTest::addRow("last page first, %s", route)
                << 130 << 0 << 0 << true << QList<int>{120, 60, 0} << bDirect;
        }
    }
    void pagesHoldSixtyStoreLinesEach() {
        QFETCH(int, nLines);
        QFETCH(int, nFrom);
        QFETCH(int, nTo);
        QFETCH(bool, bLastFirst);
        QFETCH(QList<int>, pageFirsts);
        QFETCH(bool, bDirect);
        CLineStore store;
        FillStore(store, nLines);
        const QString pdf = m_pSandbox->Path() + "/pages.pdf";
        QPrinter printer(QPrinter::HighResolution);
        MakePdfPrinter(printer, pdf);
        // The from and to pages only count once the print range is PageRange, so both are set
        // together.
        if (nFrom > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(nFrom, nTo);
        }
        if (bLastFirst)
            printer.setPageOrder(QPrinter::LastPageFirst);
        const CListingPrinter pages(store, 60);
        // Rounds up: 130 lines give (130 + 59) / 60 = 3 pages, 61 give 2, and 60 give 1.
        QCOMPARE(pages.PageCount(), (nLines + 59) / 60);
        QString error;
        // DrawJob takes no error text, so `error` stays empty and the next check holds on both
        // routes.
        QVERIFY(bDirect ? pages.DrawJob(printer) : pages.Print(printer, error));
        QCOMPARE(error, QString());

        const CPageLines printed = PdfPageLines(pdf);
        QCOMPARE(printed.size(), pageFirsts.size());
        for (qsizetype p = 0; p < printed.size(); ++p)
            QCOMPARE(printed[p], LinesFrom(pageFirsts[p], std::min(pageFirsts[p] + 60, nLines)));
    }

    void longLinesAreCutAndTabsTakeOneCell() {
        CLineStore store;
        // The test expects the trailing "END" of this 303-character line to fall beyond the right
        // edge.
        store.Append(std::string(300, 'x') + "END");
        store.Append("next line");
        store.Append("a\tb\t\tc");
        // UTF-8 text, expected to print decoded as "grüße Ωmega".
        store.Append("gr\xc3\xbc\xc3\x9f"
                     "e \xce\xa9mega"); // UTF-8 text
        const QString pdf = m_pSandbox->Path() + "/long.pdf";
        QVERIFY(PrintToPdf(store, pdf));

        // Cut, not wrapped: the line after it is the next store line.
        const CPageLines printed = PdfPageLines(pdf);
        QCOMPARE(printed.size(), 1);
        // Four printed lines from four store lines: the long line is cut, not wrapped onto a line
        // of its own.
        QCOMPARE(printed[0].size(), 4);
        QVERIFY(printed[0][0].startsWith(QStringLiteral("xxxxxxxxxx")));
        QVERIFY(!printed[0][0].contains(QStringLiteral("END")));
        QCOMPARE(printed[0][1], QStringLiteral("next line"));
        QCOMPARE(printed[0][3], QStringLiteral("grüße Ωmega"));

        const QList<SWord> words = PdfWords(pdf);
        QVERIFY(words.size() >= 6);
        const SWord cut = words[0];
        // One character cell, taken as the first word's width divided by its character count. The
        // text prints one character per cell, so this is the same for every character.
        const double cell = (cut.xMax - cut.xMin) / cut.strText.size();
        // Printed from 10 twips (half a point) in from the printable area's
        // left edge (10 points from the sheet's) up to its right edge (585
        // points): the last character starts inside it and nothing after.
        QVERIFY2(qAbs(cut.xMin - 10.5) < 0.2, qPrintable(QString::number(cut.xMin)));
        // The last character printed starts before 585 (xMax - cell < 585) and reaches past it
        // (xMax > 585).
        QVERIFY2(cut.xMax - cell < 585 && cut.xMax > 585, qPrintable(QString::number(cut.xMax)));
        // "a\tb\t\tc": each tab one character cell, never expanded.
        const SWord a = words[3];
        QCOMPARE(a.strText, QStringLiteral("a"));
        QCOMPARE(words[4].strText, QStringLiteral("b"));
        QCOMPARE(words[5].strText, QStringLiteral("c"));
        // In "a\tb\t\tc" the cells are a 0, tab 1, b 2, tab 3, tab 4, c 5, so b lies 2 cells after
        // a and c lies 5.
        QCOMPARE(qRound((words[4].xMin - a.xMin) / cell), 2);
        QCOMPARE(qRound((words[5].xMin - a.xMin) / cell), 5);
        // Lines follow each other at one line step from the top.
        const double step = words[3].yMin - words[2].yMin;
        QVERIFY2(step > 10 && step < 14, qPrintable(QString::number(step)));
        QVERIFY2(qAbs((words[2].yMin - cut.yMin) - step) < 0.01, qPrintable(QString::number(step)));
    }

    // Lines are cut to what fits before they are laid out (a long line no
    // longer costs its length): what is printed is still the beginning of
    // the line up to the right edge, the last character starting inside it,
    // however long the line, and also when many characters take no room.
    void longLinesAreStillCutAtTheRightEdge_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("nBlankCells"); // leading cells that print blank
        QTest::addColumn<int>("nCharsPerCell");
        // The cut line comes out the same whatever its length, from a couple of thousand bytes to
        // 8,000.
        QTest::newRow("2,047 bytes") << (QByteArray(2040, 'x') + "END") << 0 << 1;
        QTest::newRow("8,000 bytes") << QByteArray(8000, 'y') << 0 << 1;
        // Each of the twelve leading tabs prints as one blank cell, so the word starts 12 cells in
        // and nBlankCells is 12.
        QTest::newRow("tabs first") << (QByteArray(12, '\t') + QByteArray(3000, 'z')) << 12 << 1;
        // "e" and a combining acute accent: two characters in one cell, so
        // the part first cut off reaches only half way.
        QByteArray accented;
        // A thousand pairs of "e" and U+0301: 2000 characters in 1000 cells, so nCharsPerCell is
        // 2.
        for (int i = 0; i < 1000; ++i)
            accented += "e\xcc\x81";
        QTest::newRow("combining marks") << accented << 0 << 2;
    }
    void longLinesAreStillCutAtTheRightEdge() {
        QFETCH(QByteArray, line);
        QFETCH(int, nBlankCells);
        QFETCH(int, nCharsPerCell);
        CLineStore store;
        // The ten digits give the cell width as their box width over 10, and "next line" after the
        // long line shows it was not wrapped.
        store.Append("0123456789");
        store.Append(line.toStdString());
        store.Append("next line");
        const QString pdf = m_pSandbox->Path() + "/long.pdf";
        QVERIFY(PrintToPdf(store, pdf));

        const CPageLines printed = PdfPageLines(pdf);
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed[0].size(), 3);
        QCOMPARE(printed[0][2], QStringLiteral("next line"));
        const QList<SWord> words = PdfWords(pdf);
        // Four words: the digits, the cut line as one word, then "next" and "line".
        QCOMPARE(words.size(), 4);
        const double cell = (words[0].xMax - words[0].xMin) / 10;
        const SWord cut = words[1];
        // Cells from the left edge (10.5 points) up to the right edge (585
        // points): every cell that starts inside, the last one cut by it.
        const int nCells = static_cast<int>(std::ceil((585 - 10.5) / cell));
        // The word starts after the blank cells: 12 cells in for the leading tabs, at the left
        // edge otherwise.
        QVERIFY2(qAbs(cut.xMin - (10.5 + nBlankCells * cell)) < 0.2,
                 qPrintable(QString::number(cut.xMin)));
        QVERIFY2(cut.xMax - cell < 585 && cut.xMax > 585, qPrintable(QString::number(cut.xMax)));
        // The source line with tabs as spaces and trimmed, matching what pdftotext reports without
        // the leading blanks.
        const QString text =
            QString::fromUtf8(line).replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed();
        // Decomposing splits any composed "é" back into "e" and the accent, so characters are
        // counted as they are in the source.
        const QString shown = cut.strText.normalized(QString::NormalizationForm_D);
        // The line ends with the character whose width first passes the
        // edge: the last cell's mark is dropped, as it always was.
        QCOMPARE(shown.size(), (nCells - nBlankCells) * nCharsPerCell - (nCharsPerCell - 1));
        QVERIFY(text.startsWith(shown));
    }

    void printCommandPrintsTheWholeListingFromAnyFrame() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        // Frames of 50 lines split the 130-line listing into several frames. Moving on to frame 2
        // shows that Print ignores which frame the window shows.
        frame->Docs().SetDisplayFrameSize(50);
        CLorvaneView* view = OpenListing(app, 130);
        QVERIFY(view != nullptr);
        view->Pager().OnNextFrame();
        QCOMPARE(view->Pager().m_nCurrentFrame, 2);
        frame->UpdateCommands();
        QVERIFY(frame->Action(ID_FILE_PRINT)->isEnabled());
        QCOMPARE(frame->Action(ID_FILE_PRINT)->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));

        const QString pdf = m_pSandbox->Path() + "/printed.pdf";
        int nFrom = 0;
        QList<int> rangesOffered;
        // Stands in for the user at the print dialog. It rejects any other dialog and a dialog not
        // offering pages 1 to 3, and records the print range the dialog opened with before
        // narrowing it. It then sends the job to the PDF file, limited to page nFrom when that is
        // set.
        SetDialogHook([&](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            if (print == nullptr || dialog.objectName() != QStringLiteral("PrintDialog"))
                return int(QDialog::Rejected);
            // The dialog offers the listing's pages; a job starts with all of them.
            if (print->minPage() != 1 || print->maxPage() != 3)
                return int(QDialog::Rejected);
            rangesOffered.append(int(print->printer()->printRange()));
            MakePdfPrinter(*print->printer(), pdf);
            if (nFrom > 0) {
                print->printer()->setPrintRange(QPrinter::PageRange);
                print->printer()->setFromTo(nFrom, nFrom);
            }
            return int(QDialog::Accepted);
        });
        // The PDF is read as soon as the trigger returns, so the dialog and the whole print run
        // within the trigger.
        frame->Action(ID_FILE_PRINT)->trigger();
        CPageLines printed = PdfPageLines(pdf);
        QCOMPARE(printed.size(), 3);
        // Page 1 begins with the header, whatever frame the window shows.
        QCOMPARE(printed[0].first(), QStringLiteral("** Lorvane for Linux **"));
        QCOMPARE(printed[0].mid(1), LinesFrom(1, 60));
        QCOMPARE(printed[2], LinesFrom(120, 130));
        // The document keeps the page count of its last print: three here.
        QCOMPARE(view->Document().Doc().m_nPrintPages, 3);

        // The second run prints only page 2. Both recorded ranges are the ones the dialog opened
        // with, before the hook narrowed them.
        nFrom = 2;
        frame->Action(ID_FILE_PRINT)->trigger();
        printed = PdfPageLines(pdf);
        QCOMPARE(printed, CPageLines{LinesFrom(60, 120)});
        QCOMPARE(rangesOffered, (QList<int>{int(QPrinter::AllPages), int(QPrinter::AllPages)}));
        // Printing leaves the window on the frame it showed, raises no message box and leaves the
        // view idle.
        QCOMPARE(view->Pager().m_nCurrentFrame, 2);
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
        QVERIFY(!view->IsBusy());
    }

    // The print dialog's page range starts as the whole listing ("1 to 3"),
    // not as its first page.
    void printDialogsPageRangeIsTheWholeListing() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        QVERIFY(OpenListing(app, 130) != nullptr);
        frame->UpdateCommands();
        QList<int> range;
        SetDialogHook([&](QDialog& dialog) {
            if (dialog.objectName() != QStringLiteral("PrintDialog"))
                return int(QDialog::Rejected);
            // The page fields are read from the shown dialog, then it is hidden and rejected so
            // nothing prints.
            dialog.show(); // the dialog fills its fields as it is shown
            auto* from = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
            auto* to = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
            if (from != nullptr && to != nullptr)
                range = {from->value(), to->value()};
            dialog.hide();
            return int(QDialog::Rejected);
        });
        frame->Action(ID_FILE_PRINT)->trigger();
        QCOMPARE(range, (QList<int>{1, 3}));
    }

    void emptyListingPrintsAndPreviewsNothing() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({})); // its criteria dialog is cancelled
        CMainFrame* frame = app.MainFrame();
        CLorvaneView* view = frame->ActiveView();
        QVERIFY(view != nullptr);
        // With the criteria dialog cancelled, the listing has no lines: Print is disabled but
        // Print Preview is still enabled.
        QCOMPARE(view->Document().Doc().m_listing.Lines().Count(), std::size_t(0));
        frame->UpdateCommands();
        QVERIFY(!frame->Action(ID_FILE_PRINT)->isEnabled());
        QVERIFY(frame->Action(ID_FILE_PRINT_PREVIEW)->isEnabled());
        int nDialogs = 0;
        // Counts every dialog opened. Both calls below must open none and raise no message.
        SetDialogHook([&](QDialog&) {
            ++nDialogs;
            return int(QDialog::Rejected);
        });
        view->OnFilePrint(frame->Printing().Printer());
        frame->Action(ID_FILE_PRINT_PREVIEW)->trigger();
        QCOMPARE(nDialogs, 0);
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
        // One line is enough to print.
        view->Document().Doc().m_listing.Append("one");
        frame->UpdateCommands();
        QVERIFY(frame->Action(ID_FILE_PRINT)->isEnabled());
    }

    void aPrintThatCannotBeWrittenSaysWhyAndLeavesNoFile() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        QVERIFY(OpenListing(app, 61) != nullptr);
        // An existing file with known bytes shows whether a failed print replaces it; `missing`
        // lies in a folder that does not exist.
        const QString old = m_pSandbox->Path() + "/old.pdf";
        WriteTestFile(old, "the old file");
        const QString missing = m_pSandbox->Path() + "/gone/x.pdf";
        QString target;
        SetDialogHook([&](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            if (print == nullptr)
                return int(QDialog::Rejected);
            MakePdfPrinter(*print->printer(), target);
            return int(QDialog::Accepted);
        });
        // The first print fails on the missing folder. The message ends with the system's error
        // text, and no file is created.
        target = missing;
        frame->Action(ID_FILE_PRINT)->trigger();
        QCOMPARE(m_pSandbox->m_arrMessages,
                 QStringList{"Could not write " + missing + ":\nNo such file or directory"});
        QVERIFY(!QFile::exists(missing));

        target = old;
        {
            // The block limits `guard`, and the failing Write it carries, to this one print.
            CSysCallsOverride guard;
            SysCalls().Write = [](int, const void*, size_t) -> ssize_t {
                errno = ENOSPC;
                return -1;
            };
            frame->Action(ID_FILE_PRINT)->trigger();
        }
        QCOMPARE(m_pSandbox->m_arrMessages.size(), 2);
        QCOMPARE(m_pSandbox->m_arrMessages[1],
                 "Could not write " + old + ":\nNo space left on device");
        // The failed write leaves the earlier file byte for byte as it was.
        QCOMPARE(FileBytes(old), QByteArray("the old file"));
    }

    void previewShowsEveryPageAndKeepsItsPageCount() {
        // Two pages are stored before the app starts; the preview must open in facing-pages view,
        // and switching to single pages is saved as 1 when the app exits.
        WritePrivateProfileStringA("Settings", "PreviewPages", "2", m_pSandbox->Ini());
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        QVERIFY(OpenListing(app, 130) != nullptr);
        QVERIFY(frame->Action(ID_FILE_PRINT_PREVIEW)->isEnabled());
        // A range left by an earlier print does not narrow the preview.
        frame->Printing().Printer().setPrintRange(QPrinter::PageRange);
        frame->Printing().Printer().setFromTo(2, 2);
        int nPages = 0;
        QPrintPreviewWidget::ViewMode shownMode = QPrintPreviewWidget::AllPagesView;
        SetDialogHook([&](QDialog& dialog) {
            if (qobject_cast<QPrintPreviewDialog*>(&dialog) == nullptr ||
                dialog.objectName() != QStringLiteral("PrintPreviewDialog"))
                return int(QDialog::Rejected);
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            // Lays out the pages now so pageCount reports them.
            preview->updatePreview();
            nPages = preview->pageCount();
            shownMode = preview->viewMode();
            // The user switches to one page at a time.
            dialog.findChild<QAction*>(QStringLiteral("singleModeAction"))->trigger();
            return int(QDialog::Rejected);
        });
        frame->Action(ID_FILE_PRINT_PREVIEW)->trigger();
        QCOMPARE(nPages, 3);
        QCOMPARE(int(shownMode), int(QPrintPreviewWidget::FacingPagesView));
        QCOMPARE(frame->Printing().PreviewPages(), 1);
        app.ExitInstance();
        QCOMPARE(GetPrivateProfileStringA("Settings", "PreviewPages", "", m_pSandbox->Ini()),
                 std::string("1"));
    }

    void printSetupChoosesThePrinterPrintUses() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        const QString pdf = m_pSandbox->Path() + "/chosen.pdf";
        QStringList seen;
        QPrinter* printedOn = nullptr;
        // For Print Setup, records the dialog's name, title, OK text and whether it offers a page
        // range, then points the printer at the PDF. For the print dialog, keeps its printer and
        // accepts it unchanged.
        SetDialogHook([&](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            if (print == nullptr)
                return int(QDialog::Rejected);
            seen.append(dialog.objectName());
            if (dialog.objectName() == QStringLiteral("PrintSetupDialog")) {
                seen.append(dialog.windowTitle());
                seen.append(
                    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text());
                if (print->testOption(QAbstractPrintDialog::PrintPageRange))
                    seen.append(QStringLiteral("page range offered"));
                MakePdfPrinter(*print->printer(), pdf);
                return int(QDialog::Accepted);
            }
            printedOn = print->printer();
            return int(QDialog::Accepted); // printed as it was set up
        });
        // With no document open, Print Setup is the application's.
        frame->Action(ID_CLOSE_ALL)->trigger();
        QVERIFY(frame->Action(ID_FILE_PRINT_SETUP)->isEnabled());
        frame->Action(ID_FILE_PRINT_SETUP)->trigger();
        // There is no "page range offered" entry: the setup dialog does not offer a page range.
        QCOMPARE(seen, (QStringList{"PrintSetupDialog", "Print Setup", "OK"}));
        QVERIFY(!QFile::exists(pdf)); // nothing is printed by the setup

        QVERIFY(OpenListing(app, 61) != nullptr);
        frame->Action(ID_FILE_PRINT)->trigger();
        // Print uses the frame's shared printer that setup pointed at the PDF, so the 61-line
        // listing lands there as two pages.
        QCOMPARE(printedOn, &frame->Printing().Printer());
        QCOMPARE(PdfPageLines(pdf).size(), 2);
    }

    void printSwitchesAreParsed_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("bPrint");
        QTest::addColumn<QString>("file");
        // "-" stands for the default printer, which means bNamedPrinter is false.
        QTest::addColumn<QString>("printer"); // "-": the default printer
        QTest::addColumn<bool>("bError");
        QTest::newRow("-p FILE") << QStringList{"-p", "a.lst"} << true << "a.lst"
                                 << "-" << false;
        QTest::newRow("-pt PRINTER FILE")
            << QStringList{"-pt", "out.pdf", "a.lst"} << true << "a.lst"
            << "out.pdf" << false;
        // The switch may come after the file.
        QTest::newRow("FILE -pt PRINTER")
            << QStringList{"a.lst", "-pt", "Office"} << true << "a.lst"
            << "Office" << false;
        // The argument after -pt is taken as the printer even when it starts with a dash.
        QTest::newRow("printer like a switch")
            << QStringList{"-pt", "-odd", "a.lst"} << true << "a.lst"
            << "-odd" << false;
        QTest::newRow("a FILE holding .ini") << QStringList{"-p", "work.ini"} << true << "work.ini"
                                             << "-" << false;
        // A switch without its file is an error, and so is -pt without both its printer and its
        // file.
        QTest::newRow("-p alone") << QStringList{"-p"} << true << ""
                                  << "-" << true;
        QTest::newRow("-pt alone") << QStringList{"-pt"} << true << ""
                                   << "" << true;
        QTest::newRow("-pt without FILE") << QStringList{"-pt", "out.pdf"} << true << ""
                                          << "out.pdf" << true;
        // Without -p or -pt there is no print request at all, even with other switches present.
        QTest::newRow("no switch") << QStringList{"a.lst"} << false << ""
                                   << "" << false;
        QTest::newRow("another switch") << QStringList{"-x", "a.lst"} << false << ""
                                        << "" << false;
    }
    void printSwitchesAreParsed() {
        QFETCH(QStringList, args);
        QFETCH(bool, bPrint);
        QFETCH(QString, file);
        QFETCH(QString, printer);
        QFETCH(bool, bError);
        // No value means no print request. A request that cannot be carried out has strError set,
        // and its other fields are not checked.
        const std::optional<SPrintRequest> request = ParsePrintSwitches(args);
        QCOMPARE(request.has_value(), bPrint);
        if (!bPrint)
            return;
        QCOMPARE(!request->strError.isEmpty(), bError);
        if (bError)
            return;
        QCOMPARE(request->strFile, file);
        QCOMPARE(request->bNamedPrinter, printer != QStringLiteral("-"));
        if (request->bNamedPrinter)
            QCOMPARE(request->strPrinter, printer);
    }

    void printSwitchWritesThePdfWithoutAWindow_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("out.pdf") << "out.pdf";
        // An upper-case extension must write the PDF just the same.
        QTest::newRow("OUT.PDF") << "OUT.PDF";
    }
    void printSwitchWritesThePdfWithoutAWindow() {
        QFETCH(QString, target);
        const QString listing = m_pSandbox->Path() + "/run.lst";
        WriteTestFile(listing, Listing(130));
        const QString pdf = m_pSandbox->Path() + "/" + target;
        CLorvaneApp app;
        // InitInstance returns false: the run ends after printing, with exit code 0, no main frame
        // and no message box.
        QVERIFY(!app.InitInstance({"-pt", pdf, listing}));
        QCOMPARE(app.ExitCode(), 0);
        QVERIFY(app.MainFrame() == nullptr);
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
        const CPageLines printed = PdfPageLines(pdf);
        QCOMPARE(printed.size(), 3);
        QCOMPARE(printed[1], LinesFrom(60, 120));
        QCOMPARE(printed[2], LinesFrom(120, 130));
        // The settings file is left alone.
        QVERIFY(!QFile::exists(QString::fromStdString(m_pSandbox->Ini())));
    }

    void printSwitchFailuresSayWhy_data() {
        // "missing", "binary", "blank", "gone", "full", "printer" and "default" pick what the run
        // meets, as set up below.
        QTest::addColumn<QString>("setup");   // what the run meets
        QTest::addColumn<QString>("message"); // %1: the listing, %2: the PDF target
        QTest::newRow("missing file")
            << "missing"
            << "lorvane: Failed to open document.\n%1\nNo such file or directory\n";
        QTest::newRow("binary file") << "binary"
                                     << "lorvane: File %1:\nis NOT a text file!\n";
        QTest::newRow("empty listing")
            << "blank"
            << "lorvane: File %1:\nholds no listing line: there is nothing to print.\n";
        QTest::newRow("folder gone") << "gone"
                                     << "lorvane: Could not write %2:\nNo such file or directory\n";
        QTest::newRow("disk full") << "full"
                                   << "lorvane: Could not write %2:\nNo space left on device\n";
        QTest::newRow("unknown printer")
            << "printer"
            << "lorvane: there is no printer named \"No Such Printer 7\"";
        QTest::newRow("no default printer") << "default"
                                            << "lorvane: there is no printer to print on";
    }
    void printSwitchFailuresSayWhy() {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        // On a machine with a default printer this run would print there, so the case is skipped.
        if (setup == QStringLiteral("default") && !QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a default printer");
        const QString listing = m_pSandbox->Path() + "/run.lst";
        // The "binary" listing holds bytes that are not text, and the "blank" one only line ends.
        if (setup == QStringLiteral("binary"))
            WriteTestFile(listing, QByteArray("\x7f"
                                              "ELF\0\0\n",
                                              7));
        else if (setup == QStringLiteral("blank"))
            WriteTestFile(listing, "\n\r\n\n");
        else if (setup != QStringLiteral("missing"))
            WriteTestFile(listing, Listing(61));
        // out.pdf starts with known bytes so the last checks can show that a failed run leaves it
        // alone; for "gone" the target moves into a missing folder.
        QString pdf = m_pSandbox->Path() + "/out.pdf";
        WriteTestFile(pdf, "the old file");
        if (setup == QStringLiteral("gone"))
            pdf = m_pSandbox->Path() + "/gone/out.pdf";
        SPrintRequest request;
        request.strFile = listing;
        // Uses no named printer for "default", a name no printer has for "printer", and the PDF
        // target for every other case.
        request.bNamedPrinter = setup != QStringLiteral("default");
        request.strPrinter =
            setup == QStringLiteral("printer") ? QStringLiteral("No Such Printer 7") : pdf;
        QString errors;
        int nStatus = 0;
        {
            CSysCallsOverride guard;
            if (setup == QStringLiteral("full")) {
                SysCalls().Write = [](int, const void*, size_t) -> ssize_t {
                    errno = ENOSPC;
                    return -1;
                };
            }
            // The run is called directly: failures go into `errors`, and 1 is its status.
            nStatus = RunCommandLinePrint(request, m_pSandbox->Ini(), errors);
        }
        QCOMPARE(nStatus, 1);
        const QString expected = QString(message)
                                     .replace(QStringLiteral("%1"), listing)
                                     .replace(QStringLiteral("%2"), pdf);
        // Only the beginning is compared, so the error output may go on after the expected text.
        QVERIFY2(errors.startsWith(expected), qPrintable(errors));
        // A failed run creates no folder and raises no message box; it reports only through
        // `errors`.
        QVERIFY(!QFile::exists(m_pSandbox->Path() + "/gone"));
        QCOMPARE(FileBytes(m_pSandbox->Path() + "/out.pdf"), QByteArray("the old file"));
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
    }
};

REGISTER_UI_TEST(CPrintTest);

#include "PrintTest.moc"
