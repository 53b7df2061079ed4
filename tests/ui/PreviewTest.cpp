// The preview below the listing: the selected line's file around the hit,
// read by a worker, with the hit's lines tinted, the matches highlighted and
// the line numbers in a gutter; a note when the file is no longer what the
// listing shows; View > Preview and the context lines remembered.
#include "UiTests.h"

#include "platform/ProfileFile.h"
#include "platform/SysCalls.h"
#include "res/resource.h"
#include "search/LineStore.h"
#include "ui/ChildFrame.h"
#include "ui/DocManager.h"
#include "ui/ListingModel.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"
#include "ui/PreviewPane.h"
#include "ui/PreviewReader.h"
#include "ui/PreviewText.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using Words = std::vector<std::string>;

namespace {

// `nLines` lines "line N", those of `special` replaced, each ended by `end`
// (the last one only with `bFinalEnd`).
QByteArray NumberedLines(int nLines, const std::map<int, QByteArray>& special,
                         const QByteArray& end = "\n", bool bFinalEnd = true) {
    QByteArray text;
    for (int n = 1; n <= nLines; ++n) {
        const auto it = special.find(n);
        text += it != special.end() ? it->second : "line " + QByteArray::number(n);
        if (n < nLines || bFinalEnd)
            text += end;
    }
    return text;
}

// What the preview should show: lines nFrom .. nTo as NumberedLines makes
// them, with `special` in place.
QStringList ShownLines(int nFrom, int nTo, const std::map<int, QString>& special) {
    QStringList lines;
    for (int n = nFrom; n <= nTo; ++n) {
        const auto it = special.find(n);
        lines << (it != special.end() ? it->second : QStringLiteral("line %1").arg(n));
    }
    return lines;
}

// Sets the modification time of `path` to `seconds` from now.
void SetModified(const QString& path, int seconds) {
    const auto when = std::chrono::system_clock::now() + std::chrono::seconds(seconds);
    const auto since = when.time_since_epoch();
    struct timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    times[1].tv_nsec = 0;
    if (::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, 0) != 0)
        qFatal("cannot touch %s", qPrintable(path));
}

// A read that waits at its first call until it is let go, so a test can
// hold a preview's read in the worker.
std::atomic<int> g_nGatedReads{0};
std::atomic<bool> g_bGateOpen{false};
ssize_t GatedRead(int fd, void* buffer, size_t count) {
    if (g_nGatedReads++ == 0) {
        while (!g_bGateOpen)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ::read(fd, buffer, count);
}

} // namespace

class CPreviewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;
    std::unique_ptr<CLorvaneApp> m_pApp;
    CLorvaneView* m_pView = nullptr;
    QString m_strTree;

    // Starts the program, whose first window searches the tree for
    // `lorvane`; the preview is on when `bPreview`. Returns once the search
    // has ended.
    bool Search(const QString& lorvane, bool bPreview = true) {
        if (bPreview)
            WritePrivateProfileStringA("Preferences", "ShowPreview", "1", m_pSandbox->Ini());
        AnswerSearchDialogs(lorvane, m_strTree);
        m_pApp = std::make_unique<CLorvaneApp>();
        CLorvaneDocument* document = StartAndSearch(*m_pApp);
        if (document == nullptr)
            return false;
        m_pView = document->Frames().first()->View();
        return true;
    }
    // The row whose listing line is `line` ("%TREE%" standing for the tree).
    QModelIndex Row(QByteArray line) const {
        line.replace("%TREE%", m_strTree.toLocal8Bit());
        const CLineStore& store = m_pView->Document().Doc().m_listing.Lines();
        CListingModel* model = m_pView->Model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const std::string_view text = store.Line(std::size_t(model->FirstLine() + row));
            if (QByteArray(text.data(), qsizetype(text.size())) == line)
                return model->index(row);
        }
        qFatal("no row %s", line.constData());
    }
    CPreviewPane* Pane() const { return m_pView->Preview(); }
    CPreviewText* Text() const { return Child<CPreviewText>(*Pane(), "PreviewText"); }
    QString Notice() const { return Child<QLabel>(*Pane(), "PreviewNotice")->text(); }
    QStringList Lines() const { return Text()->toPlainText().split(QLatin1Char('\n')); }
    // The numbers of the tinted lines.
    QList<unsigned> Marked() const {
        QList<unsigned> marked;
        for (int b = 0; b < Text()->blockCount(); ++b) {
            if (Text()->IsMarked(b))
                marked << Text()->FirstLineNumber() + unsigned(b);
        }
        return marked;
    }
    // The highlighted texts as "NUMBER:TEXT".
    QStringList Highlights() const {
        QStringList found;
        const QStringList lines = Lines();
        for (int b = 0; b < lines.size(); ++b) {
            for (const auto& [nStart, nLength] : Text()->Highlights(b))
                found << QStringLiteral("%1:%2")
                             .arg(Text()->FirstLineNumber() + unsigned(b))
                             .arg(lines[b].mid(nStart, nLength));
        }
        return found;
    }
    // Selects `line` as a user would and waits for its preview.
    bool Choose(const QByteArray& line) {
        m_pView->List()->setCurrentIndex(Row(line));
        return QTest::qWaitFor([&] { return !Pane()->IsReading(); }, 10000);
    }

  private slots:
    void init() {
        m_pSandbox = std::make_unique<CUiSandbox>();
        m_strTree = m_pSandbox->Path() + "/tree";
        WriteTestFile(m_strTree + "/mid.txt",
                      NumberedLines(20, {{10, "the needle of line 10"}, {12, "a second needle"}}));
        WriteTestFile(m_strTree + "/top.txt", NumberedLines(20, {{2, "needle at the top"}}));
        WriteTestFile(m_strTree + "/end.txt",
                      NumberedLines(20, {{20, "the last needle"}}, "\n", false));
        WriteTestFile(m_strTree + "/two.txt",
                      NumberedLines(12, {{5, "x alpha"}, {6, "beta y"}, {10, "x alpha"}}));
        WriteTestFile(m_strTree + "/latin1.txt", NumberedLines(5, {{3, "caf\xe9 needle"}}));
        WriteTestFile(m_strTree + "/utf8.txt",
                      NumberedLines(5, {{3, "\xc3\xbc\xf0\x9f\x98\x80 needle"}}));
        WriteTestFile(m_strTree + "/tabs.txt", NumberedLines(5, {{3, "\tneedle\tx"}}));
        WriteTestFile(m_strTree + "/crlf.txt", NumberedLines(5, {{3, "needle crlf"}}, "\r\n"));
        // A file in UTF-16 with its mark (little-endian, as the units lie in
        // memory here) is shown as the UTF-8 a search converts it to.
        const QString utf16Text = QString::fromUtf8(NumberedLines(5, {{3, "needle utf16"}}));
        QByteArray utf16("\xff\xfe", 2);
        utf16.append(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
        WriteTestFile(m_strTree + "/utf16.txt", utf16);
        WriteTestFile(m_strTree + "/long.txt",
                      NumberedLines(5, {{3, "needle " + QByteArray(3000, 'x')}}));
    }
    void cleanup() {
        m_pApp.reset();
        m_pSandbox.reset();
    }

    void showsTheFileAroundTheChosenLine_data() {
        QTest::addColumn<QString>("lorvane");
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<unsigned>("first"); // the first line's number; 0: none shown
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<unsigned>>("marked");
        QTest::addColumn<QStringList>("highlights");
        const QString needle = QStringLiteral("needle");
        const QString twoLines = QStringLiteral("alpha\\nbeta");
        const std::map<int, QString> mid{{10, "the needle of line 10"}, {12, "a second needle"}};
        QTest::newRow("a hit in the middle")
            << needle << QByteArray("00010  the needle of line 10") << 7u << ShownLines(7, 13, mid)
            << QList<unsigned>{10} << QStringList{"10:needle", "12:needle"};
        QTest::newRow("a hit near the top") << needle << QByteArray("00002  needle at the top")
                                            << 1u << ShownLines(1, 5, {{2, "needle at the top"}})
                                            << QList<unsigned>{2} << QStringList{"2:needle"};
        QTest::newRow("a hit on the last line, without a line feed")
            << needle << QByteArray("00020  the last needle") << 17u
            << ShownLines(17, 20, {{20, "the last needle"}}) << QList<unsigned>{20}
            << QStringList{"20:needle"};
        const std::map<int, QString> two{{5, "x alpha"}, {6, "beta y"}, {10, "x alpha"}};
        QTest::newRow("a two-line hit, its first line")
            << twoLines << QByteArray("00005  x alpha") << 2u << ShownLines(2, 9, two)
            << QList<unsigned>{5, 6} << QStringList{"5:alpha", "6:beta"};
        QTest::newRow("a two-line hit, its second line")
            << twoLines << QByteArray("00006  beta y") << 2u << ShownLines(2, 9, two)
            << QList<unsigned>{5, 6} << QStringList{"5:alpha", "6:beta"};
        QTest::newRow("a file line: the top of its file")
            << needle << QByteArray("     File --- %TREE%/top.txt") << 1u
            << ShownLines(1, 7, {{2, "needle at the top"}}) << QList<unsigned>{}
            << QStringList{"2:needle"};
        QTest::newRow("a failure line: its reason")
            << needle << QByteArray("     1) --- %TREE%/two.txt ... No match Found!") << 0u
            << QStringList{"No match Found!"} << QList<unsigned>{} << QStringList{};
        QTest::newRow("a header line: nothing")
            << needle << QByteArray("                    Lorvane -> needle") << 0u
            << QStringList{""} << QList<unsigned>{} << QStringList{};
        QTest::newRow("Windows-1252 text")
            << needle << QByteArray("00003  caf\xe9 needle") << 1u
            << ShownLines(1, 5, {{3, QStringLiteral("caf\u00e9 needle")}}) << QList<unsigned>{3}
            << QStringList{"3:needle"};
        QTest::newRow("UTF-8 text, a character outside the BMP before the match")
            << needle << QByteArray("00003  \xc3\xbc\xf0\x9f\x98\x80 needle") << 1u
            << ShownLines(1, 5, {{3, QString::fromUtf8("\xc3\xbc\xf0\x9f\x98\x80 needle")}})
            << QList<unsigned>{3} << QStringList{"3:needle"};
        QTest::newRow("tabs as the file has them") << needle << QByteArray("00003      needle    x")
                                                   << 1u << ShownLines(1, 5, {{3, "\tneedle\tx"}})
                                                   << QList<unsigned>{3} << QStringList{"3:needle"};
        QTest::newRow("CR LF line ends") << needle << QByteArray("00003  needle crlf") << 1u
                                         << ShownLines(1, 5, {{3, "needle crlf"}})
                                         << QList<unsigned>{3} << QStringList{"3:needle"};
        QTest::newRow("a file in UTF-16") << needle << QByteArray("00003  needle utf16") << 1u
                                          << ShownLines(1, 5, {{3, "needle utf16"}})
                                          << QList<unsigned>{3} << QStringList{"3:needle"};
        // The listing cuts the line at 2047 bytes; the preview shows it whole.
        QTest::newRow("a line longer than a listing line")
            << needle << QByteArray("00003  needle " + QByteArray(2047 - 14, 'x')) << 1u
            << ShownLines(1, 5, {{3, "needle " + QString(3000, QLatin1Char('x'))}})
            << QList<unsigned>{3} << QStringList{"3:needle"};
    }
    void showsTheFileAroundTheChosenLine() {
        QFETCH(QString, lorvane);
        QFETCH(QByteArray, row);
        QFETCH(unsigned, first);
        QFETCH(QStringList, lines);
        QFETCH(QList<unsigned>, marked);
        QFETCH(QStringList, highlights);
        QVERIFY(Search(lorvane));
        // A line that shows no file takes away what the line before showed.
        if (first == 0)
            QVERIFY(Choose("00010  the needle of line 10"));
        m_pView->List()->setCurrentIndex(Row(row));
        // The file is read by the worker: its text comes later, through
        // the event loop.
        if (first != 0) {
            QVERIFY(Pane()->IsReading());
            QCOMPARE(Text()->toPlainText(), QString());
        }
        QTRY_VERIFY(!Pane()->IsReading());
        QCOMPARE(Text()->FirstLineNumber(), first);
        QCOMPARE(Lines(), lines);
        QCOMPARE(Marked(), marked);
        QCOMPARE(Highlights(), highlights);
        // The listing's own text (tabs expanded, CR LF) is what the file
        // holds: no note.
        QCOMPARE(Notice(), QString());
    }

    void saysWhenTheFileIsNoLongerWhatTheListingShows_data() {
        // Written after the search; "keep": the file is left alone; empty:
        // deleted; "folder": a folder in its place; "EIO": its reads fail.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("modified"); // seconds from now; 0: left as it is
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("lines");
        const QByteArray same =
            NumberedLines(20, {{10, "the needle of line 10"}, {12, "a second needle"}});
        const std::map<int, QString> mid{{10, "the needle of line 10"}, {12, "a second needle"}};
        QTest::newRow("unchanged")
            << QByteArray("keep") << 0 << QString() << ShownLines(7, 13, mid);
        QTest::newRow("written after the search")
            << same << 5 << QString(kPreviewChanged) << ShownLines(7, 13, mid);
        // Changes dated before the search: the text itself tells.
        QTest::newRow("the hit's line differs")
            << NumberedLines(20, {{10, "the thread of line 10"}}) << -3600
            << QString(kPreviewChanged) << ShownLines(7, 13, {{10, "the thread of line 10"}});
        QTest::newRow("the file no longer reaches the hit")
            << NumberedLines(8, {}) << -3600 << QString(kPreviewChanged) << ShownLines(7, 8, {});
        QTest::newRow("deleted") << QByteArray() << 0 << QString(kPreviewGone) << QStringList{""};
        QTest::newRow("a folder in its place")
            << QByteArray("folder") << 0 << QString("The file is not a regular file.")
            << QStringList{""};
        QTest::newRow("its read fails")
            << QByteArray("EIO") << 0 << QString("The file cannot be read: Input/output error")
            << QStringList{""};
    }
    void saysWhenTheFileIsNoLongerWhatTheListingShows() {
        QFETCH(QByteArray, content);
        QFETCH(int, modified);
        QFETCH(QString, notice);
        QFETCH(QStringList, lines);
        QVERIFY(Search(QStringLiteral("needle")));
        const QString path = m_strTree + "/mid.txt";
        std::optional<CSysCallsOverride> seam;
        if (content.isEmpty() || content == "folder")
            QVERIFY(QFile::remove(path));
        if (content == "folder")
            QVERIFY(QDir().mkdir(path));
        else if (content == "EIO") {
            seam.emplace();
            SysCalls().Read = [](int, void*, size_t) -> ssize_t {
                errno = EIO;
                return -1;
            };
        } else if (!content.isEmpty() && content != "keep")
            WriteTestFile(path, content);
        if (modified != 0)
            SetModified(path, modified);
        QVERIFY(Choose("00010  the needle of line 10"));
        QCOMPARE(Notice(), notice);
        QCOMPARE(Lines(), lines);
        // A line chosen next in a file as it was has no note.
        seam.reset();
        QVERIFY(Choose("00002  needle at the top"));
        QCOMPARE(Notice(), QString());
    }

    // A listing read from a result file was made when that file was
    // written: a searched file written later has changed.
    void aSavedListingComparesWithTheTimeItWasWritten_data() {
        QTest::addColumn<int>("listingAge"); // seconds before now
        QTest::addColumn<int>("fileAge");
        QTest::addColumn<QString>("notice");
        QTest::newRow("the file is older") << 60 << 120 << QString();
        QTest::newRow("the file is newer") << 120 << 60 << QString(kPreviewChanged);
    }
    void aSavedListingComparesWithTheTimeItWasWritten() {
        QFETCH(int, listingAge);
        QFETCH(int, fileAge);
        QFETCH(QString, notice);
        QVERIFY(Search(QStringLiteral("needle")));
        const QString listing = m_pSandbox->Path() + "/saved.lst";
        CDocManager& docs = m_pApp->MainFrame()->Docs();
        QVERIFY(docs.SaveDocument(m_pView->Document(), listing.toStdString()));
        SetModified(listing, -listingAge);
        SetModified(m_strTree + "/mid.txt", -fileAge);
        CLorvaneDocument* opened = docs.OpenDocument(listing.toStdString());
        QVERIFY(opened != nullptr);
        m_pView = opened->Frames().first()->View();
        QTRY_VERIFY(m_pView->Pager().m_bFrameBuilt);
        QVERIFY(Choose("00010  the needle of line 10"));
        QCOMPARE(Notice(), notice);
        QCOMPARE(Lines(),
                 ShownLines(7, 13, {{10, "the needle of line 10"}, {12, "a second needle"}}));
        QCOMPARE(Marked(), QList<unsigned>{10});
    }

    // The pane's height set by dragging the splitter is what the next
    // window starts with.
    void theSplitterIsRemembered() {
        QVERIFY(Search(QStringLiteral("needle")));
        CMainFrame* frame = m_pApp->MainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        auto* splitter = Child<QSplitter>(*m_pView, "PreviewSplitter");
        QTRY_VERIFY(Pane()->height() > 0);
        const int before = Pane()->height();
        QWidget* handle = splitter->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip - QPoint(0, 30));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 30));
        QTRY_COMPARE(Pane()->height(), before + 30);
        QTRY_COMPARE(QString::fromStdString(GetPrivateProfileStringA(
                         "Preferences", "PreviewSplitter", "", m_pSandbox->Ini())),
                     QStringLiteral("%1,%2").arg(splitter->sizes()[0]).arg(before + 30));
        CLorvaneDocument& document = m_pView->Document();
        frame->Docs().NewWindow(document);
        CPreviewPane* other = document.Frames().last()->View()->Preview();
        QVERIFY(QTest::qWaitForWindowExposed(other));
        QTRY_COMPARE(other->height(), before + 30);
    }

    void theContextLinesFollowTheSpinBoxAndAreRemembered() {
        QVERIFY(Search(QStringLiteral("needle")));
        QSpinBox* context = Child<QSpinBox>(*Pane(), "PreviewContext");
        QCOMPARE(context->value(), 3);
        QCOMPARE(context->minimum(), 0);
        QCOMPARE(context->maximum(), 50);
        QVERIFY(Choose("00010  the needle of line 10"));
        context->setValue(0);
        QTRY_VERIFY(!Pane()->IsReading());
        QCOMPARE(Lines(), QStringList{"the needle of line 10"});
        QCOMPARE(Text()->FirstLineNumber(), 10u);
        context->setValue(50);
        QTRY_VERIFY(!Pane()->IsReading());
        QCOMPARE(Lines(),
                 ShownLines(1, 20, {{10, "the needle of line 10"}, {12, "a second needle"}}));
        context->setValue(1);
        QCOMPARE(GetPrivateProfileIntA("Preferences", "PreviewContext", -1, m_pSandbox->Ini()), 1);
        // A new window starts with the number remembered.
        CLorvaneDocument& document = m_pView->Document();
        m_pApp->MainFrame()->Docs().NewWindow(document);
        CPreviewPane* other = document.Frames().last()->View()->Preview();
        QCOMPARE(Child<QSpinBox>(*other, "PreviewContext")->value(), 1);
    }

    void viewPreviewShowsItInEveryWindowAndIsRemembered() {
        QVERIFY(Search(QStringLiteral("needle"), false));
        QAction* tick = m_pApp->MainFrame()->Action(ID_VIEW_PREVIEW);
        QVERIFY(tick->isCheckable() && !tick->isChecked());
        QVERIFY(Pane()->isHidden());
        // A hidden pane reads nothing; shown, it reads the line chosen.
        m_pView->List()->setCurrentIndex(Row("00010  the needle of line 10"));
        QVERIFY(!Pane()->IsReading());
        CLorvaneDocument& document = m_pView->Document();
        m_pApp->MainFrame()->Docs().NewWindow(document);
        tick->trigger();
        for (CChildFrame* frame : document.Frames())
            QVERIFY(!frame->View()->Preview()->isHidden());
        QCOMPARE(GetPrivateProfileIntA("Preferences", "ShowPreview", -1, m_pSandbox->Ini()), 1);
        QTRY_VERIFY(!Pane()->IsReading());
        QCOMPARE(Text()->FirstLineNumber(), 7u);
        tick->trigger();
        for (CChildFrame* frame : document.Frames())
            QVERIFY(frame->View()->Preview()->isHidden());
        QCOMPARE(GetPrivateProfileIntA("Preferences", "ShowPreview", -1, m_pSandbox->Ini()), 0);
    }

    void theListKeepsTheKeyboardAndItsDoubleClick() {
        QVERIFY(Search(QStringLiteral("needle")));
        m_pView->Document().Doc().m_prefs.m_strEditor = "ed +%l %f";
        CMainFrame* frame = m_pApp->MainFrame();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QListView* list = m_pView->List();
        list->setFocus();
        QVERIFY(Choose("00010  the needle of line 10"));
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Return);
        const Words expected{"ed", "+10", (m_strTree + "/mid.txt").toStdString()};
        QCOMPARE(m_pSandbox->m_arrStarted, std::vector<Words>{expected});
        // A user's double-click: press, release, then the second press that
        // the window system reports as a double-click.
        const QPoint at = list->visualRect(list->currentIndex()).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(m_pSandbox->m_arrStarted, (std::vector<Words>{expected, expected}));
    }

    // A line chosen while the preview of another is under way overtakes it:
    // the older text never shows, whether the worker is still reading it
    // (the window goes on meanwhile) or has sent it but the window has not
    // taken it yet.
    void aNewerChoiceOvertakesAnOlderRead_data() {
        QTest::addColumn<bool>("bSent");
        QTest::newRow("held in the worker's read") << false;
        QTest::newRow("sent, not yet taken") << true;
    }
    void aNewerChoiceOvertakesAnOlderRead() {
        QFETCH(bool, bSent);
        QVERIFY(Search(QStringLiteral("needle")));
        QStringList shown;
        connect(Text(), &QPlainTextEdit::textChanged, this,
                [&] { shown << Text()->toPlainText(); });
        auto* reader = Pane()->findChild<CPreviewReader*>();
        QVERIFY(reader != nullptr);
        const std::uint64_t nDone = reader->ReadsDone();
        g_nGatedReads = 0;
        g_bGateOpen = bSent;
        {
            CSysCallsOverride seam;
            SysCalls().Read = GatedRead;
            m_pView->List()->setCurrentIndex(Row("00010  the needle of line 10"));
            if (bSent) {
                // The window's thread waits here without taking events, so
                // the result waits for it, already sent.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (reader->ReadsDone() == nDone && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                QVERIFY(reader->ReadsDone() > nDone);
            } else {
                QTRY_VERIFY(g_nGatedReads > 0); // the worker waits in its read
            }
            m_pView->List()->setCurrentIndex(Row("00002  needle at the top"));
            QVERIFY(Pane()->IsReading());
            g_bGateOpen = true;
            QTRY_VERIFY(!Pane()->IsReading());
        }
        QCOMPARE(Lines(), ShownLines(1, 5, {{2, "needle at the top"}}));
        for (const QString& text : shown)
            QVERIFY2(!text.contains(QStringLiteral("line 10")), qPrintable(text));
    }
};

REGISTER_UI_TEST(CPreviewTest);

#include "PreviewTest.moc"
