// How the results list shows its lines: the matched text of each hit line
// highlighted (found again when the row is drawn, by the run's matchers),
// bytes shown as UTF-8 when valid and as Windows-1252 otherwise, the sticky
// header naming the file of the top hit line, and View > Fixed-Pitch Font.
#include "UiTests.h"

#include "platform/ProfileFile.h"
#include "res/resource.h"
#include "search/LineStore.h"
#include "ui/ChildFrame.h"
#include "ui/DocManager.h"
#include "ui/ListingDelegate.h"
#include "ui/ListingModel.h"
#include "ui/ListingPrinter.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"
#include "ui/RunPacer.h"
#include "ui/StickyHeader.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QListView>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

enum EOption { MatchCase = 1, WholeWord = 2, WildCards = 4, RegExp = 8, UnixFile = 16 };

// `text` with every stretch of `spans` put in brackets.
QString Marked(const QString& text, const std::vector<SDisplaySpan>& spans) {
    QString marked;
    qsizetype nDone = 0;
    for (const SDisplaySpan& span : spans) {
        marked += text.mid(nDone, span.nStart - nDone) + QLatin1Char('[') +
                  text.mid(span.nStart, span.nLength) + QLatin1Char(']');
        nDone = span.nStart + span.nLength;
    }
    return marked + text.mid(nDone);
}

// The listing's five header lines, as a run writes them.
QList<QByteArray> HeaderLines() {
    return {QByteArray(40, ' ') + "** Lorvane for Linux **", QByteArray(20, ' ') + "Lorvane -> x",
            QByteArray(20, ' ') + "Whole Word Option -> NOT Selected",
            QByteArray(20, ' ') + "Match Case Option -> NOT Selected", " "};
}

// The number of pixels of `image` inside `rect` whose colour is `colour`.
int PixelsOf(const QImage& image, const QRect& rect, QRgb colour) {
    int n = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += image.pixel(x, y) == colour;
    }
    return n;
}

} // namespace

class CListingDisplayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;

    // The window of the program's first document (its criteria dialog
    // cancelled) showing `lines` as its listing, searched with `criteria`.
    CLorvaneView* ShowListing(CLorvaneApp& app, const QList<QByteArray>& lines,
                              const SSearchCriteria& criteria) {
        if (!app.InitInstance({}))
            return nullptr;
        CLorvaneDocument* document = app.MainFrame()->Docs().Document(0);
        if (!QTest::qWaitFor([document] { return document->Doc().m_bStarted; }))
            return nullptr;
        CLorvaneDoc& doc = document->Doc();
        for (const QByteArray& line : lines)
            doc.m_listing.Append(line.toStdString());
        doc.m_criteria.m_strFindString = criteria.m_strFindString;
        doc.m_criteria.m_bMatchCase = criteria.m_bMatchCase;
        doc.m_criteria.m_bWholeWord = criteria.m_bWholeWord;
        doc.m_criteria.m_bWildCards = criteria.m_bWildCards;
        doc.m_criteria.m_bRegExp = criteria.m_bRegExp;
        doc.m_criteria.m_bUnixFile = criteria.m_bUnixFile;
        CLorvaneView* view = document->Frames().first()->View();
        view->BuildFrame(0, static_cast<int>(lines.size()));
        return view;
    }

    static CListingDelegate* Delegate(CLorvaneView* view) {
        return qobject_cast<CListingDelegate*>(view->List()->itemDelegate());
    }

    // The result file `name` in the sandbox holding `lines` (CR LF ends).
    QString WriteListing(const char* name, const QList<QByteArray>& lines) {
        QByteArray bytes;
        for (const QByteArray& line : lines)
            bytes += line + "\r\n";
        const QString path = m_pSandbox->Path() + "/" + name;
        WriteTestFile(path, bytes);
        return path;
    }

  private slots:
    void init() { m_pSandbox = std::make_unique<CUiSandbox>(); }
    void cleanup() { m_pSandbox.reset(); }

    // What the delegate highlights in each row, by matcher kind and option.
    void eachMatcherHighlightsWhatItMatches_data() {
        QTest::addColumn<QByteArray>("lorvane");
        QTest::addColumn<int>("options");
        QTest::addColumn<QList<QByteArray>>("rows");
        QTest::addColumn<QStringList>("marked");

        QTest::newRow("plain, any case")
            << QByteArray("foo") << 0 << QList<QByteArray>{"00001  Foo food fOO"}
            << QStringList{"00001  [Foo] [foo]d [fOO]"};
        QTest::newRow("plain, match case")
            << QByteArray("foo") << int(MatchCase) << QList<QByteArray>{"00001  Foo food fOO"}
            << QStringList{"00001  Foo [foo]d fOO"};
        // The blanks around the word are part of the match; the line's end
        // is no blank, as in the run.
        QTest::newRow("whole word")
            << QByteArray("foo") << int(WholeWord) << QList<QByteArray>{"00001  a foo food foo"}
            << QStringList{"00001  a[ foo ]food foo"};
        // The two blanks after the number are not the file's.
        QTest::newRow("whole word, not the number's blanks")
            << QByteArray("foo") << int(WholeWord) << QList<QByteArray>{"00001  foo x"}
            << QStringList{"00001  foo x"};
        QTest::newRow("wild cards")
            << QByteArray("f?o*r") << int(WildCards) << QList<QByteArray>{"00002  fooxr and fxobar"}
            << QStringList{"00002  [fooxr] and [fxobar]"};
        QTest::newRow("regular expression")
            << QByteArray("[0-9]+x") << int(RegExp) << QList<QByteArray>{"00003  a12x b3x 4"}
            << QStringList{"00003  a[12x] b[3x] 4"};
        // "^" is the start of the listed line, not of its number.
        QTest::newRow("regular expression, anchored")
            << QByteArray("^ab") << int(RegExp) << QList<QByteArray>{"00004  abab"}
            << QStringList{"00004  [ab]ab"};
        // "$" is the line end that follows the listed text.
        QTest::newRow("regular expression, line end")
            << QByteArray("o+$") << int(RegExp | UnixFile)
            << QList<QByteArray>{"00005  foo", "00009  foo bar"}
            << QStringList{"00005  f[oo]", "00009  foo bar"};
        QTest::newRow("two-line hit")
            << QByteArray("end\\nstart") << 0
            << QList<QByteArray>{"00004  the end", "00005  start here", "00006  end"}
            << QStringList{"00004  the [end]", "00005  [start] here", "00006  end"};
        QTest::newRow("three-line hit, any case")
            << QByteArray("A\\nb\\nC") << 0
            << QList<QByteArray>{"00010  xa", "00011  B", "00012  cy"}
            << QStringList{"00010  x[a]", "00011  [B]", "00012  [c]y"};
        // Lines whose numbers do not follow each other were never one hit.
        QTest::newRow("two-line Lorvane, lines apart")
            << QByteArray("end\\nstart") << 0
            << QList<QByteArray>{"00004  the end", "00007  start here"}
            << QStringList{"00004  the end", "00007  start here"};
        QTest::newRow("CR LF line end of a regular expression")
            << QByteArray("end$start") << int(RegExp)
            << QList<QByteArray>{"00004  the end", "00005  start here"}
            << QStringList{"00004  the [end]", "00005  [start] here"};
        // File, failure and header lines are never highlighted.
        QTest::newRow("other lines")
            << QByteArray("foo") << 0
            << QList<QByteArray>{"     File --- /tmp/foo.c",
                                 "(1) --- /tmp/foo.h ... No match Found!",
                                 "                    Lorvane -> foo"}
            << QStringList{"     File --- /tmp/foo.c", "(1) --- /tmp/foo.h ... No match Found!",
                           "                    Lorvane -> foo"};
        // Spans are places in the shown text: a UTF-8 character counts one,
        // and so does a Windows-1252 byte.
        QTest::newRow("UTF-8 before the match")
            << QByteArray("foo") << 0
            << QList<QByteArray>{"00001  gr\xc3\xbc\xc3\x9f"
                                 "e foo"}
            << QStringList{QString::fromUtf8("00001  grüße [foo]")};
        QTest::newRow("Windows-1252 match")
            << QByteArray("caf\xe9") << 0 << QList<QByteArray>{"00001  \x93un caf\xe9\x94 x"}
            << QStringList{QString::fromUtf8("00001  “un [café]” x")};
        QTest::newRow("empty Lorvane")
            << QByteArray() << 0 << QList<QByteArray>{"00001  foo"} << QStringList{"00001  foo"};
    }

    void eachMatcherHighlightsWhatItMatches() {
        QFETCH(QByteArray, lorvane);
        QFETCH(int, options);
        QFETCH(QList<QByteArray>, rows);
        QFETCH(QStringList, marked);
        SSearchCriteria criteria;
        criteria.m_strFindString = lorvane.toStdString();
        criteria.m_bMatchCase = options & MatchCase;
        criteria.m_bWholeWord = options & WholeWord;
        criteria.m_bWildCards = options & WildCards;
        criteria.m_bRegExp = options & RegExp;
        criteria.m_bUnixFile = options & UnixFile;
        CLorvaneApp app;
        CLorvaneView* view = ShowListing(app, rows, criteria);
        QVERIFY(view != nullptr);
        QStringList shown;
        for (int row = 0; row < view->Model()->rowCount(); ++row) {
            const QModelIndex index = view->Model()->index(row);
            shown.append(Marked(index.data().toString(), Delegate(view)->DisplaySpans(index)));
        }
        QCOMPARE(shown, marked);
    }

    // The hit lines a real search lists for a Lorvane that spans lines, in
    // files with LF and with CR LF line ends: each line marks its part.
    void aRealMultiLineHitIsMarkedOnEachOfItsLines_data() {
        QTest::addColumn<QString>("lorvane");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("LF") << QStringLiteral("end\\nstart")
                            << QByteArray("one\nthe end\nstart here\nx end\nno\n")
                            << QStringList{"00002  the [end]", "00003  [start] here"};
        QTest::newRow("CR LF") << QStringLiteral("end\\r\\nstart")
                               << QByteArray("one\r\nthe end\r\nstart here\r\n")
                               << QStringList{"00002  the [end]", "00003  [start] here"};
        QTest::newRow("three lines")
            << QStringLiteral("b\\nc\\nd") << QByteArray("ab\nc\nde\nb\nc\n")
            << QStringList{"00001  a[b]", "00002  [c]", "00003  [d]e"};
    }

    void aRealMultiLineHitIsMarkedOnEachOfItsLines() {
        QFETCH(QString, lorvane);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, marked);
        const QString tree = m_pSandbox->Path() + "/tree";
        WriteTestFile(tree + "/a.txt", file);
        AnswerSearchDialogs(lorvane, tree);
        CLorvaneApp app;
        CLorvaneDocument* document = StartAndSearch(app);
        QVERIFY(document);
        CLorvaneView* view = document->Frames().first()->View();
        QStringList shown;
        for (int row = 0; row < view->Model()->rowCount(); ++row) {
            const QModelIndex index = view->Model()->index(row);
            if (view->Model()->data(index, CListingModel::LineRole).isValid() &&
                index.data().toString().front().isDigit())
                shown.append(Marked(index.data().toString(), Delegate(view)->DisplaySpans(index)));
        }
        QCOMPARE(shown, marked);
    }

    // A line cut at the listing's length shows a match inside the cut, not
    // one the cut runs through, and is joined to no line below it.
    void aCutLineShowsTheMatchesInsideTheCut() {
        const QByteArray cut = "00001  " + QByteArray(2030, 'x') + "needle" + "xxne";
        QCOMPARE(cut.size(), 2047);
        for (const QByteArray& lorvane : {QByteArray("needle"), QByteArray("ne\\nnext")}) {
            SSearchCriteria criteria;
            criteria.m_strFindString = lorvane.toStdString();
            CLorvaneApp app;
            CLorvaneView* view = ShowListing(app, {cut, "00002  next"}, criteria);
            QVERIFY(view != nullptr);
            const std::vector<SDisplaySpan> spans =
                Delegate(view)->DisplaySpans(view->Model()->index(0));
            const std::vector<SDisplaySpan> below =
                Delegate(view)->DisplaySpans(view->Model()->index(1));
            if (lorvane == "needle") {
                QCOMPARE(spans, (std::vector<SDisplaySpan>{{2037, 6}}));
            } else {
                QVERIFY(spans.empty());
                QVERIFY(below.empty());
            }
        }
    }

    // A real search's listing painted on a light and on a dark palette: the
    // hit's match has the palette's highlight colour under it, nothing else
    // has.
    void theMatchIsPaintedInThePalettesHighlight_data() {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("highlight");
        QTest::addColumn<QColor>("highlightedText");
        QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black) << QColor(48, 140, 198)
                               << QColor(Qt::white);
        QTest::newRow("dark") << QColor(30, 30, 30) << QColor(220, 220, 220) << QColor(230, 160, 40)
                              << QColor(Qt::black);
    }

    void theMatchIsPaintedInThePalettesHighlight() {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        QFETCH(QColor, highlight);
        QFETCH(QColor, highlightedText);
        const QString tree = m_pSandbox->Path() + "/tree";
        WriteTestFile(tree + "/a.txt", "nothing here\nthe NEEDLE is here\nnone\n");
        AnswerSearchDialogs(QStringLiteral("needle"), tree);
        CLorvaneApp app;
        CLorvaneDocument* document = StartAndSearch(app);
        QVERIFY(document);
        CLorvaneView* view = document->Frames().first()->View();
        QListView* list = view->List();
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::Highlight, highlight);
        palette.setColor(QPalette::HighlightedText, highlightedText);
        list->setPalette(palette);
        list->clearSelection();
        list->setCurrentIndex(QModelIndex());

        int hitRow = -1;
        for (int row = 0; row < view->Model()->rowCount(); ++row) {
            if (view->Model()->index(row).data().toString().startsWith(QStringLiteral("00002  ")))
                hitRow = row;
        }
        QVERIFY(hitRow >= 0);
        const QImage image =
            list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect hitRect = list->visualRect(view->Model()->index(hitRow));
        const QFontMetrics metrics(list->font());
        const int x0 = hitRect.left() + metrics.horizontalAdvance(QStringLiteral("00002  the "));
        const int x1 = x0 + metrics.horizontalAdvance(QStringLiteral("NEEDLE"));
        const QRect match(x0 + 1, hitRect.top() + 2, x1 - x0 - 2, hitRect.height() - 4);
        // The match's box is the highlight colour where no glyph stands, and
        // its letters are drawn in the highlighted text's colour.
        QVERIFY2(PixelsOf(image, match, highlight.rgb()) > match.width() * match.height() / 3,
                 "the match has no highlight under it");
        QVERIFY(PixelsOf(image, match, highlightedText.rgb()) > 0);
        // Nothing else is highlighted: not the hit line's other text, not
        // the other rows.
        const QRect before(hitRect.left(), hitRect.top(), x0 - hitRect.left() - 1,
                           hitRect.height());
        QCOMPARE(PixelsOf(image, before, highlight.rgb()), 0);
        const QRect after(x1 + 2, hitRect.top(), image.width() - x1 - 2, hitRect.height());
        QCOMPARE(PixelsOf(image, after, highlight.rgb()), 0);
        QCOMPARE(PixelsOf(image, QRect(0, 0, image.width(), hitRect.top()), highlight.rgb()), 0);
        QCOMPARE(PixelsOf(image,
                          QRect(0, hitRect.bottom() + 1, image.width(),
                                image.height() - hitRect.bottom() - 1),
                          highlight.rgb()),
                 0);
    }

    // A listing line's bytes as the desktop shows them: in the list, in the
    // status panes and on the printed page.
    void bytesShowAsUtf8OrElseWindows1252_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("00001  plain text")
                               << QStringLiteral("00001  plain text");
        QTest::newRow("UTF-8") << QByteArray("00001  caf\xc3\xa9 \xe2\x82\xac \xce\xa9")
                               << QString::fromUtf8("00001  café € Ω");
        QTest::newRow("Latin-1 bytes")
            << QByteArray("00001  caf\xe9 \xfc\xdf \xa3") << QString::fromUtf8("00001  café üß £");
        QTest::newRow("0x80-0x9F extras")
            << QByteArray("00001  \x80 \x85 \x8a \x93quoted\x94 \x99 \x9f")
            << QString::fromUtf8("00001  € … Š “quoted” ™ Ÿ");
        // Windows-1252 leaves five bytes undefined: they show as themselves.
        QTest::newRow("undefined in Windows-1252")
            << QByteArray("00001  \x81\x8d\x8f\x90\x9d")
            << QString(QStringLiteral("00001  ") + QChar(0x81) + QChar(0x8d) + QChar(0x8f) +
                       QChar(0x90) + QChar(0x9d));
        // One invalid byte makes the whole line Windows-1252, its UTF-8
        // characters included.
        QTest::newRow("UTF-8 and an invalid byte")
            << QByteArray("00001  \xc3\xa9t\xe9") << QString::fromUtf8("00001  Ã©té");
        QTest::newRow("UTF-8 cut inside a character")
            << QByteArray("00001  abc\xe2\x82") << QString::fromUtf8("00001  abcâ‚");
        QTest::newRow("overlong and surrogate forms") << QByteArray("00001  \xc0\xaf \xed\xa0\x80")
                                                      << QString::fromUtf8("00001  À¯ í\u00a0€");
    }

    void bytesShowAsUtf8OrElseWindows1252() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        CLorvaneApp app;
        CLorvaneView* view = ShowListing(app, {bytes}, SSearchCriteria());
        QVERIFY(view != nullptr);
        QCOMPARE(view->Model()->index(0).data().toString(), shown);

        // A status pane showing a name made of these bytes.
        QString pane;
        CRunPacer pacer([&pane](int, const QString& text) { pane = text; });
        pacer.SetStatusText(0, bytes.toStdString());
        QCOMPARE(pane, shown);
    }

    // The printed page decodes the listing's bytes as the list does.
    void printedLinesShowAsTheListDoes() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is needed (poppler-utils, installed by scripts/setup)");
        CLineStore store;
        store.Append("00001  caf\xe9 \x80 \x93quoted\x94");
        store.Append("00002  caf\xc3\xa9 \xe2\x82\xac");
        const QString pdf = m_pSandbox->Path() + "/shown.pdf";
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QString error;
        QVERIFY2(CListingPrinter(store, 60).Print(printer, error), qPrintable(error));
        QProcess process;
        process.start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(process.waitForFinished(60000));
        // Words as pdftotext finds them (it may widen the blanks).
        const QString printed = QString::fromUtf8(process.readAllStandardOutput()).simplified();
        QVERIFY2(printed.contains(QString::fromUtf8("00001 café € “quoted”")), qPrintable(printed));
        QVERIFY2(printed.contains(QString::fromUtf8("00002 café €")), qPrintable(printed));
    }

    // The sticky header names the file of the top hit line, also when the
    // file line lies in an earlier Display Frame, and is empty over the
    // header lines and the lines of no file.
    void theStickyHeaderNamesTheTopHitsFile() {
        QList<QByteArray> lines = HeaderLines();     // 0-4
        lines.append("     File --- /tmp/lv/a.txt"); // 5
        for (int i = 1; i <= 50; ++i)                // 6-55
            lines.append(
                QStringLiteral("%1  a's hit").arg(i * 3, 5, 10, QLatin1Char('0')).toLatin1());
        lines.append(" ");                                   // 56
        lines.append("     File --- /tmp/lv/caf\xe9 b.txt"); // 57, a Windows-1252 name
        for (int i = 1; i <= 40; ++i)                        // 58-97
            lines.append(QStringLiteral("%1  b's hit").arg(i, 5, 10, QLatin1Char('0')).toLatin1());
        lines.append(" ");                                         // 98
        lines.append("(1) --- /tmp/lv/c.txt ... No match Found!"); // 99
        const QString path = WriteListing("frames.lst", lines);

        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        frame->Docs().SetDisplayFrameSize(40);
        QVERIFY(app.OpenResultFile(path));
        CLorvaneDocument* document = frame->Docs().Document(frame->Docs().Count() - 1);
        CLorvaneView* view = document->Frames().first()->View();
        QTRY_VERIFY(view->Pager().m_bFrameBuilt && !view->IsBusy());
        // Room for a few rows only, so any row can scroll to the top.
        document->Frames().first()->resize(500, 220);
        QListView* list = view->List();
        CStickyHeader* header = view->StickyHeader();
        QVERIFY(header != nullptr);
        QTRY_VERIFY(list->viewport()->height() <
                    10 * list->visualRect(view->Model()->index(0)).height());
        // The strip sits above the rows, inside the list.
        QCOMPARE(header->parentWidget(), list);
        QVERIFY(header->geometry().bottom() < list->viewport()->geometry().top());

        const auto top = [&](int nStoreLine) {
            list->scrollTo(view->Model()->index(nStoreLine - view->Model()->FirstLine()),
                           QAbstractItemView::PositionAtTop);
            QCoreApplication::processEvents();
            return view->Model()->FirstLine() + list->indexAt(QPoint(1, 1)).row();
        };
        const QString a = QStringLiteral("File --- /tmp/lv/a.txt");
        const QString b = QString::fromUtf8("File --- /tmp/lv/café b.txt");
        QTRY_COMPARE(header->text(), QString()); // the listing's header at the top
        QCOMPARE(top(5), 5);
        QTRY_COMPARE(header->text(), a); // a file line
        QCOMPARE(top(20), 20);
        QTRY_COMPARE(header->text(), a);

        // Frame 2 begins inside a's hits: its file line lies in frame 1.
        view->Pager().OnNextFrame();
        QTRY_VERIFY(view->Pager().m_bFrameBuilt && !view->IsBusy());
        QCOMPARE(view->Model()->FirstLine(), 40);
        QCOMPARE(top(40), 40);
        QTRY_COMPARE(header->text(), a);
        QCOMPARE(top(56), 56); // the blank line after a's hits
        QTRY_COMPARE(header->text(), QString());
        QCOMPARE(top(60), 60);
        QTRY_COMPARE(header->text(), b);

        // Frame 3 begins inside b's hits, then comes a failure line.
        view->Pager().OnNextFrame();
        QTRY_VERIFY(view->Pager().m_bFrameBuilt && !view->IsBusy());
        QCOMPARE(top(80), 80);
        QTRY_COMPARE(header->text(), b);
        QCOMPARE(header->TextFor(99), QString());
    }

    // View > Fixed-Pitch Font: off by default; on, every list (open windows,
    // new windows, the next session) is drawn in the system's fixed-pitch
    // font and its extent reaches the end of its widest line in that font.
    void fixedPitchFontIsToggledAndRemembered() {
        const QByteArray wide = "00001  " + QByteArray(300, 'i');
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const auto extent = [](CLorvaneView* view) {
            QListView* list = view->List();
            return list->horizontalScrollBar()->maximum() + list->viewport()->width();
        };
        QFont proportional;
        {
            CLorvaneApp app;
            CLorvaneView* view = ShowListing(app, {wide}, SSearchCriteria());
            QVERIFY(view != nullptr);
            QAction* action = app.MainFrame()->Action(ID_VIEW_FIXED_PITCH);
            QVERIFY(action != nullptr && action->isCheckable());
            QVERIFY(!action->isChecked());
            proportional = view->ListingFont();
            QVERIFY(!QFontInfo(proportional).fixedPitch());
            const int nFixedWidth =
                QFontMetrics(fixed).horizontalAdvance(QString::fromLatin1(wide));
            // Narrow letters: the proportional extent is shorter than the
            // fixed-pitch text.
            QVERIFY(extent(view) < nFixedWidth);

            QSignalSpy changed(view, &CLorvaneView::ListingFontChanged);
            action->trigger();
            QVERIFY(action->isChecked());
            QCOMPARE(changed.count(), 1);
            QCOMPARE(view->ListingFont(), fixed);
            QCOMPARE(view->List()->font(), fixed);
            QVERIFY(QFontInfo(view->List()->font()).fixedPitch());
            QTRY_VERIFY2(
                extent(view) >= nFixedWidth,
                qPrintable(
                    QStringLiteral("extent %1 < text %2").arg(extent(view)).arg(nFixedWidth)));
            QCOMPARE(
                GetPrivateProfileStringA("Preferences", "FixedPitchFont", "", m_pSandbox->Ini()),
                std::string("1"));
            CLorvaneDocument* document = app.MainFrame()->Docs().Document(0);
            CChildFrame* second = app.MainFrame()->Docs().NewWindow(*document);
            QCOMPARE(second->View()->ListingFont(), fixed);
        }
        {
            CLorvaneApp app;
            CLorvaneView* view = ShowListing(app, {wide}, SSearchCriteria());
            QVERIFY(view != nullptr);
            QAction* action = app.MainFrame()->Action(ID_VIEW_FIXED_PITCH);
            QVERIFY(action->isChecked());
            QCOMPARE(view->ListingFont(), fixed);
            action->trigger();
            QVERIFY(!action->isChecked());
            QCOMPARE(view->ListingFont(), proportional);
            QCOMPARE(
                GetPrivateProfileStringA("Preferences", "FixedPitchFont", "", m_pSandbox->Ini()),
                std::string("0"));
        }
    }
};

REGISTER_UI_TEST(CListingDisplayTest);

#include "ListingDisplayTest.moc"
