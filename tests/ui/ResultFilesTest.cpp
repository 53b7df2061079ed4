// Saving a listing and opening it again: Save and Save As through their file
// dialog, File Open, the recent files, a listing named on the command line,
// and the reports when a file cannot be written or read.
#include "UiTests.h"

#include "display/ResultFile.h"
#include "display/ResultFileReader.h"
#include "platform/FileHandle.h"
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

#include <QAction>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <cerrno>

namespace {

// Decodes each stored listing line with the local 8-bit codec and keeps store order, so two
// documents' listings compare line by line.
QStringList StoreLines(CLorvaneDocument& document) {
    QStringList lines;
    const CLineStore& store = document.Doc().m_listing.Lines();
    for (std::size_t i = 0; i < store.Count(); ++i)
        lines.append(QString::fromLocal8Bit(store.Line(i).data(),
                                            static_cast<qsizetype>(store.Line(i).size())));
    return lines;
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the next file dialog with `path` (or cancels it when empty).
void AnswerFileDialog(const QString& path) {
    // The path is captured by value because the hook runs later, after this function has returned.
    // Any dialog that is not a file dialog is also rejected.
    SetDialogHook([path](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (files == nullptr || path.isEmpty())
            return int(QDialog::Rejected);
        files->selectFile(path);
        return int(QDialog::Accepted);
    });
}

} // namespace

// Each test function gets a fresh sandbox from init and loses it in cleanup. Each test builds its
// own CLorvaneApp, so no application state carries over between tests.
class CResultFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;
    // Root of the searched tree. It is set by SearchEveryLineKind and is only meaningful after
    // that call.
    QString m_strTree;

    // A search over a tree that gives every kind of listing line: hits from
    // LF and CR LF files, a six-digit line number, a line cut at 2047 bytes,
    // a long path with blanks, and a failure list.
    CLorvaneDocument* SearchEveryLineKind(CLorvaneApp& app) {
        m_strTree = m_pSandbox->Path() + "/tree";
        WriteTestFile(m_strTree + "/lf.c", "a needle\nno\n");
        // The hit is on the second line and follows a CR LF line; the tab in it shows up as spaces
        // in the listing, as the first test checks.
        WriteTestFile(m_strTree + "/crlf.c", "x\r\nneedle\there\r\n");
        WriteTestFile(m_strTree + "/big.c", QByteArray("-\n").repeated(123455) + "last needle\n");
        // "needle " plus 3000 bytes makes a 3007-byte line, well past the 2047-byte cut.
        WriteTestFile(m_strTree + "/wide.c", "needle " + QByteArray(3000, 'w') + "\n");
        // Twelve repeats of a 20-character folder name give a single path component of 240
        // characters with blanks.
        const QString deep = m_strTree + "/" + QString(" folder with blanks ").repeated(12);
        WriteTestFile(deep + "/deep name.c", "needle\n");
        WriteTestFile(m_strTree + "/none.c", "nothing\n");
        AnswerSearchDialogs("needle", m_strTree);
        // InitInstance runs the search that AnswerSearchDialogs has answered. Returning nullptr
        // makes each caller's QVERIFY fail.
        if (!app.InitInstance({}))
            return nullptr;
        CLorvaneDocument* document = app.MainFrame()->Docs().Document(0);
        // Waits until the search has both started and finished. If qWaitFor times out, the
        // function returns nullptr rather than a half-filled document.
        if (!QTest::qWaitFor([&] { return document->Doc().m_bStarted && !document->IsBusy(); }))
            return nullptr;
        return document;
    }

  private slots:
    void init() { m_pSandbox = std::make_unique<CUiSandbox>(); }
    void cleanup() { m_pSandbox.reset(); }

    void savedListingsOpenAndSaveAgainByteForByte() {
        CLorvaneApp app;
        CLorvaneDocument* searched = SearchEveryLineKind(app);
        QVERIFY(searched != nullptr);
        const QStringList listing = StoreLines(*searched);
        QVERIFY(listing.contains(QStringLiteral("123456  last needle")));
        QVERIFY(listing.contains(QStringLiteral("00002  needle    here")));
        // What lorvane-find -o writes (the same writer).
        const QString first = m_pSandbox->Path() + "/first.lst";
        std::string reason;
        // Writes the store directly, with no window involved; on failure, reason receives the
        // error text.
        QVERIFY(SaveResultFile(searched->Doc().m_listing.Lines(), first.toStdString(), reason));

        CMainFrame* frame = app.MainFrame();
        QVERIFY(app.OpenResultFile(first));
        // A newly opened document is appended, so it is the last one in the manager.
        CLorvaneDocument* opened = frame->Docs().Document(frame->Docs().Count() - 1);
        QCOMPARE(opened->Title(), QStringLiteral("first.lst"));
        QCOMPARE(StoreLines(*opened), listing);
        CLorvaneView* view = opened->Frames().first()->View();
        // The view builds its frame asynchronously, so the row count is compared only after the
        // frame exists.
        QTRY_VERIFY(view->Pager().m_bFrameBuilt);
        QCOMPARE(view->Model()->rowCount(), listing.size());
        QVERIFY(!opened->Doc().m_bFramePending);

        // Saved again from the window: the same bytes.
        frame->MdiArea()->setActiveSubWindow(opened->Frames().first());
        frame->UpdateCommands();
        const QString second = m_pSandbox->Path() + "/second.lst";
        AnswerFileDialog(second);
        frame->Action(ID_FILE_SAVE_AS)->trigger();
        QCOMPARE(FileBytes(second), FileBytes(first));
        QCOMPARE(opened->Title(), QStringLiteral("second.lst"));
        // Most recent first: the Save As target comes ahead of the file opened before it.
        QCOMPARE(app.m_arrRecentFiles, (QStringList{second, first}));
        // No message box was raised at any step.
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
    }

    void saveOfANewListingAsksForANameThenKeepsIt() {
        CLorvaneApp app;
        CLorvaneDocument* document = SearchEveryLineKind(app);
        QVERIFY(document != nullptr);
        CMainFrame* frame = app.MainFrame();
        frame->UpdateCommands();
        QVERIFY(frame->Action(ID_FILE_SAVE)->isEnabled());
        const QString path = m_pSandbox->Path() + "/kept.lst";
        int nDialogs = 0;
        SetDialogHook([&](QDialog& dialog) {
            ++nDialogs;
            // The cast assumes that only file dialogs appear during this test.
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        });
        frame->Action(ID_FILE_SAVE)->trigger(); // untitled: Save As
        QCOMPARE(nDialogs, 1);
        QCOMPARE(document->Title(), QStringLiteral("kept.lst"));
        QTRY_COMPARE(frame->windowTitle(), QStringLiteral("Lorvane - kept.lst"));
        QVERIFY(!document->Doc().IsModified());
        // The file is deleted so that the second Save can show it was written again under the kept
        // name without a dialog.
        QFile::remove(path);
        frame->Action(ID_FILE_SAVE)->trigger(); // now it has a name: no dialog
        QCOMPARE(nDialogs, 1);
        QVERIFY(QFile::exists(path));
    }

    void aFailedSaveLeavesTheOldFileAndSaysWhy() {
        CLorvaneApp app;
        CLorvaneDocument* document = SearchEveryLineKind(app);
        QVERIFY(document != nullptr);
        CMainFrame* frame = app.MainFrame();
        frame->UpdateCommands(); // what the idle time does: Save As is enabled
        const QString old = m_pSandbox->Path() + "/old.lst";
        WriteTestFile(old, "the old listing\r\n");
        {
            // The guard restores the real system calls when the block ends, so FileBytes below
            // reads normally.
            CSysCallsOverride guard;
            // Every write fails with ENOSPC, which the save report must turn into readable text.
            SysCalls().Write = [](int, const void*, size_t) -> ssize_t {
                errno = ENOSPC;
                return -1;
            };
            AnswerFileDialog(old);
            frame->Action(ID_FILE_SAVE_AS)->trigger();
        }
        // The failed save left the existing file untouched rather than truncating it.
        QCOMPARE(FileBytes(old), QByteArray("the old listing\r\n"));
        QCOMPARE(m_pSandbox->m_arrMessages.size(), 1);
        QVERIFY(m_pSandbox->m_arrMessages[0].startsWith("Failed to save document.\n" + old + "\n"));
        QVERIFY(m_pSandbox->m_arrMessages[0].contains("No space left on device"));
        // The document keeps its untitled name because the save did not succeed.
        QCOMPARE(document->Title(), QStringLiteral("Lorvane1"));
        // A folder that is gone (as when it was removed after the dialog).
        const QString missing = m_pSandbox->Path() + "/gone/x.lst";
        // SaveDocument is called directly here. The exact comparison shows that nothing follows
        // the system's error text.
        QVERIFY(!frame->Docs().SaveDocument(*document, missing.toStdString()));
        QCOMPARE(m_pSandbox->m_arrMessages.size(), 2);
        QCOMPARE(m_pSandbox->m_arrMessages[1],
                 "Failed to save document.\n" + missing + "\nNo such file or directory");
    }

    void filesThatAreNoListingsLeaveNoWindow_data() {
        QTest::addColumn<QByteArray>("content"); // empty with "dir": a directory
        QTest::addColumn<QString>("message");
        // The length is given explicitly because the literal holds NUL bytes, which would
        // otherwise end it early.
        QTest::newRow("binary") << QByteArray("\x7f"
                                              "ELF\0\0\n",
                                              7)
                                << "File %1:\nis NOT a text file!\n";
        QTest::newRow("empty") << QByteArray() << "File %1:\nis NOT a text file!\n";
        // One line of kMaxResultLineBytes + 900 bytes. "%1" is passed back in as the argument, so
        // the path can still be filled in by the test body.
        QTest::newRow("overlong line")
            << QByteArray(kMaxResultLineBytes + 900, 'x') + "\n"
            << QStringLiteral("File %1:\n contains lines longer than %2 characters\n"
                              "which is this application's max!\n")
                   .arg(QStringLiteral("%1"), QString::number(kMaxResultLineBytes));
        // A picture's header holds line feeds; its NUL bytes tell it apart.
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0\n", 21)
                             << "File %1:\nis NOT a text file!\n";
        // "dir" and "missing" are markers read by the test body, not file contents.
        QTest::newRow("dir") << QByteArray("dir") << "Failed to open document.\n%1\nIs a directory";
        QTest::newRow("missing") << QByteArray("missing")
                                 << "Failed to open document.\n%1\nNo such file or directory";
    }
    void filesThatAreNoListingsLeaveNoWindow() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = m_pSandbox->Path() + "/input";
        // For "missing", nothing is created at the path.
        if (content == "dir")
            QDir().mkpath(path);
        else if (content != "missing")
            WriteTestFile(path, content);
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        // Window count before opening, so the test can show that a failed open adds no window.
        const int nWindows = static_cast<int>(frame->MdiArea()->subWindowList().size());
        AnswerFileDialog(path);
        frame->Action(ID_FILE_OPEN)->trigger();
        // Exactly one message is raised, with the opened path in it.
        QCOMPARE(m_pSandbox->m_arrMessages, QStringList{message.arg(path)});
        // Only the document made at startup remains.
        QCOMPARE(frame->Docs().Count(), 1);
        QCOMPARE(static_cast<int>(frame->MdiArea()->subWindowList().size()), nWindows);
        // A file that fails to open is not added to the recent files.
        QVERIFY(app.m_arrRecentFiles.isEmpty());
    }

    void aListingNamedOnTheCommandLineOpensInsteadOfASearch() {
        const QString path = m_pSandbox->Path() + "/named.lst";
        // A header line for one source file, then one hit line, both ending in CR LF.
        WriteTestFile(path, "     File --- /src/a.c\r\n00007  seven\r\n");
        CLorvaneApp app;
        // A named listing takes the place of the startup search, so only one document exists.
        QVERIFY(app.InitInstance({path}));
        CMainFrame* frame = app.MainFrame();
        QCOMPARE(frame->Docs().Count(), 1);
        CLorvaneDocument* document = frame->Docs().Document(0);
        QCOMPARE(document->Title(), QStringLiteral("named.lst"));
        CLorvaneView* view = document->Frames().first()->View();
        QTRY_VERIFY(view->Pager().m_bFrameBuilt);
        // Row 0 is the file header line, and row 1 is the hit.
        QCOMPARE(view->Model()->index(1).data().toString(), QStringLiteral("00007  seven"));
        QCOMPARE(app.m_arrRecentFiles, QStringList{path});
        // The recent file opens again from the File menu.
        for (QAction* recent : frame->findChildren<QAction*>(QStringLiteral("ID_FILE_MRU_FILE1"))) {
            // The menu text "&1 " plus the path identifies the first recent entry.
            if (recent->text() == "&1 " + path)
                recent->trigger();
        }
        // Reopening the same file creates a second document instead of reusing the first one.
        QCOMPARE(frame->Docs().Count(), 2);

        CLorvaneApp failing;
        // Startup fails when the named listing cannot be read, and it reports this in a single
        // message.
        QVERIFY(!failing.InitInstance({m_pSandbox->Path() + "/nowhere.lst"}));
        QCOMPARE(m_pSandbox->m_arrMessages.size(), 1);
        QVERIFY(m_pSandbox->m_arrMessages[0].startsWith("Failed to open document."));
    }

    void saveIsDisabledForAnEmptyListing() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({})); // its criteria dialog is cancelled
        CMainFrame* frame = app.MainFrame();
        // Commands are updated only after the document has started, so their enabled state
        // reflects the empty listing.
        QTRY_VERIFY(frame->Docs().Document(0)->Doc().m_bStarted);
        frame->UpdateCommands();
        QVERIFY(!frame->Action(ID_FILE_SAVE)->isEnabled());
        QVERIFY(!frame->Action(ID_FILE_SAVE_AS)->isEnabled());
    }
};

// Registers the class with the UI test runner so that its private slots run as tests.
REGISTER_UI_TEST(CResultFilesTest);

#include "ResultFilesTest.moc"
