// Start-up, the main window, its menus, placement, help and the close guard.
#include "UiTests.h"

#include "platform/ProfileFile.h"
#include "res/resource.h"
#include "ui/ChildFrame.h"
#include "ui/DocManager.h"
#include "ui/HelpWindow.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/MainFrame.h"
#include "ui/MainMenus.h"
#include "ui/MessageBox.h"
#include "ui/SearchCriteriaDlg.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

// Qt Test runs each private slot as one test function, calling init before it and cleanup after
// it, for every data row. Each test therefore gets a fresh CUiSandbox, which supplies the settings
// file paths and records the messages the program shows in m_arrMessages.
class CAppTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;

    // Dereferences m_pSandbox, so it is only usable between init and cleanup. The default name is
    // the file the program is expected to use when started with no arguments, as the check of
    // app.m_strIniFile against Ini() shows.
    std::string Ini(const char* name = "lorvane.ini") const { return m_pSandbox->Ini(name); }
    // Reads the top-level menu bar actions in their order and keeps their text with the ampersand
    // mnemonics, so expected lists must be written as "&File" and not "File".
    static QStringList MenuTitles(CMainFrame* frame) {
        QStringList titles;
        for (QAction* action : frame->menuBar()->actions())
            titles.append(action->text());
        return titles;
    }
    // Closes the main window, then delivers the pending DeferredDelete events so that objects
    // removed with deleteLater during the close are gone before the test reads the settings file.
    static void CloseFrame(CLorvaneApp& app) {
        app.MainFrame()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

  private slots:
    // A new document's criteria dialog is cancelled: these tests run no search.
    void init() { m_pSandbox = std::make_unique<CUiSandbox>(); }
    // Runs after every test function and every data row, so no settings file or recorded message
    // carries over to the next one.
    void cleanup() { m_pSandbox.reset(); }

    // Started with no arguments, the program opens one document, Lorvane1, in one subwindow, and
    // reads its defaults without creating the settings file. Placement, toolbar and bar state are
    // only written once the main window closes.
    void startsWithOneNewDocumentAndWritesNothingUntilClose() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        QCOMPARE(frame->Docs().Count(), 1);
        QCOMPARE(frame->Docs().Document(0)->Title(), QStringLiteral("Lorvane1"));
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 1);
        QCOMPARE(app.m_strIniFile, Ini());
        QCOMPARE(app.m_nDisplayFrameSize, 32000);
        // With no stored placement the window fits the criteria dialog.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // A throwaway document exists only so a criteria dialog can be built and measured. The
        // window must be at least that dialog's width, and its height plus 150, unless the screen
        // is smaller. For example, a 500x380 hint on a 1400x900 area needs a window of at least
        // 500x530.
        CLorvaneDoc scratch;
        const QSize dialog = CSearchCriteriaDlg(scratch, Ini()).sizeHint();
        QVERIFY(available.contains(frame->geometry()));
        QVERIFY(frame->width() >= std::min(available.width(), dialog.width()));
        QVERIFY(frame->height() >= std::min(available.height(), dialog.height() + 150));
        // Captured before the close, because afterwards only the written coordinates are left to
        // compare.
        const QRect opened = frame->geometry();
        CLorvaneDoc& doc = frame->Docs().Document(0)->Doc();
        QCOMPARE(doc.m_prefs.m_nExpandTab, 4);
        QCOMPARE(QString::fromStdString(doc.m_prefs.m_strEditor), QStringLiteral("xdg-open"));
        // Reading the defaults must not create the file; it only appears when the close writes to
        // it.
        QVERIFY(!QFile::exists(QString::fromStdString(Ini())));

        CloseFrame(app);
        // SPlacementRect keeps right and bottom one past the last pixel, as left plus width and
        // top plus height. For example, left 233 with width 933 is stored with a right of 1166,
        // not QRect::right()'s 1165.
        const SPlacementRect written{opened.left(), opened.top(), opened.left() + opened.width(),
                                     opened.top() + opened.height()};
        QCOMPARE(GetPrivateProfileStringA("Last Window Data", "Coordinates", "", Ini()),
                 FormatCoordinates(written));
        QCOMPARE(GetPrivateProfileStringA("Last Window Data", "ToolBar", "", Ini()),
                 std::string("1"));
        // The bar state is written to the default file; the next test shows this still holds when
        // another settings file is active.
        QVERIFY(!GetPrivateProfileStringA("BarState-Summary", "State", "", Ini()).empty());
    }

    // The "ini" column holds the settings file expected to become active, with empty meaning the
    // argument is not taken as one. The rows expect "Work.INI" to resolve to "work.ini",
    // "old.ini.txt" to count as a settings file, and ".ini.other" not to.
    void settingsArgumentNamesTheActiveFile_data() {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("ini"); // empty: not a settings file
        QTest::newRow("Work.INI") << "Work.INI"
                                  << "work.ini";
        QTest::newRow("old.ini.txt") << "old.ini.txt"
                                     << "old.ini.txt";
        QTest::newRow("starts with .ini") << ".ini.other"
                                          << "";
        // "SLASH" is a marker that the test replaces with an absolute path inside the sandbox,
        // because that path is only known once init has run.
        QTest::newRow("with a slash") << "SLASH"
                                      << "SLASH";
    }
    void settingsArgumentNamesTheActiveFile() {
        QFETCH(QString, arg);
        QFETCH(QString, ini);
        if (arg == "SLASH")
            arg = ini = m_pSandbox->Path() + "/elsewhere/Site.ini";
        CLorvaneApp app;
        const bool bStarted = app.InitInstance({arg});
        // A rejected argument makes InitInstance return false after exactly one message that
        // quotes the argument.
        if (ini.isEmpty()) {
            // Not a settings file: it names a listing to open, which this
            // version cannot do yet, and says so.
            QVERIFY(!bStarted);
            QCOMPARE(m_pSandbox->m_arrMessages.size(), 1);
            QVERIFY(m_pSandbox->m_arrMessages[0].contains(arg));
            return;
        }
        QVERIFY(bStarted);
        // A path with a slash is expected to be used as given, and a bare name to be resolved in
        // the sandbox directory through Ini(name).
        const std::string expected =
            ini.contains('/') ? ini.toStdString() : Ini(ini.toStdString().c_str());
        QCOMPARE(app.m_strIniFile, expected);
        QCOMPARE(app.MainFrame()->Docs().Count(), 1);
        CloseFrame(app);
        // The window's data goes to the named file, the toolbar state to the default one.
        QVERIFY(!GetPrivateProfileStringA("Last Window Data", "Coordinates", "", expected).empty());
        // Only the active file gets the window coordinates; the default file must not get a copy.
        QVERIFY(GetPrivateProfileStringA("Last Window Data", "Coordinates", "", Ini()).empty());
        QVERIFY(!GetPrivateProfileStringA("BarState-Summary", "State", "", Ini()).empty());
    }

    // "stored" is the four-character-field text as it appears in the settings file. The expected
    // QRect is built from corners, so each row's right and bottom there are one less than the
    // stored values.
    void placementIsClampedToTheScreen_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QRect>("expected"); // left, top, right, bottom as x, y, x2 + 1, y2 + 1
        // The run 100..2100 is 2000 wide on a 1024-wide screen, so it is cut to 0..1024, while
        // 100..700 already fits vertically.
        QTest::newRow("too wide") << "0100 0100 2100 0700"
                                  << QRect(QPoint(0, 100), QPoint(1023, 699));
        // The run -50..600 keeps its width of 650 and is moved right to 0..650.
        QTest::newRow("left of the screen")
            << "-050 0010 0600 0400" << QRect(QPoint(0, 10), QPoint(649, 399));
        // The run 500..900 keeps its height of 400 and is moved up to end at 768, giving 368..768.
        QTest::newRow("below the screen")
            << "0010 0500 0300 0900" << QRect(QPoint(10, 368), QPoint(299, 767));
        QTest::newRow("fits") << "0019 0072 0676 0449" << QRect(QPoint(19, 72), QPoint(675, 448));
    }
    void placementIsClampedToTheScreen() {
        QFETCH(QString, stored);
        QFETCH(QRect, expected);
        // The screen is given as 1024x768, and every row's text is expected to parse, so the
        // result is dereferenced without a check.
        SPlacementRect r = ClampToScreen(*ParseCoordinates(stored.toStdString()), 1024, 768);
        QCOMPARE(QRect(QPoint(r.nLeft, r.nTop), QPoint(r.nRight - 1, r.nBottom - 1)), expected);
    }

    // Rows expect two thirds of the available area, centred. For the large screen, 1400*2/3 gives
    // a width of 933 and a left of (1400-933)/2 = 233, and 900*2/3 gives a height of 600 and a top
    // of 150. The small screen, too small for the dialog, is taken whole.
    void firstStartTakesTwoThirdsOfTheScreenAndFitsTheDialog_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<QRect>("expected"); // left, top, right, bottom as x, y, x2 + 1, y2 + 1
        QTest::newRow("large screen") << QRect(0, 0, 1400, 900) << QSize(500, 380)
                                      << QRect(QPoint(233, 150), QPoint(1165, 749));
        // The available area starts at y 30, so the centred top of 150 becomes 180.
        QTest::newRow("panel at the top") << QRect(0, 30, 1200, 900) << QSize(500, 380)
                                          << QRect(QPoint(200, 180), QPoint(999, 779));
        // Two thirds of 768 is 512, too short for a 480-high dialog, so the expected height grows
        // to 680 and is centred at (768-680)/2 = 44. The width, 682, still follows the two-thirds
        // rule.
        QTest::newRow("tall dialog") << QRect(0, 0, 1024, 768) << QSize(500, 480)
                                     << QRect(QPoint(171, 44), QPoint(852, 723));
        QTest::newRow("small screen")
            << QRect(0, 0, 640, 480) << QSize(600, 470) << QRect(QPoint(0, 0), QPoint(639, 479));
    }
    void firstStartTakesTwoThirdsOfTheScreenAndFitsTheDialog() {
        QFETCH(QRect, available);
        QFETCH(QSize, dialog);
        QFETCH(QRect, expected);
        const SPlacementRect r =
            FirstStartPlacement(available.x(), available.y(), available.width(), available.height(),
                                dialog.width(), dialog.height());
        QCOMPARE(QRect(QPoint(r.nLeft, r.nTop), QPoint(r.nRight - 1, r.nBottom - 1)), expected);
    }

    // Each value is padded to four characters and a minus sign uses one of them, so -999 and 9999
    // are the widest values in range. An empty string parses to no value.
    void coordinatesRoundTripInFourCharacters() {
        SPlacementRect r{-999, 5, 9999, 768};
        QCOMPARE(FormatCoordinates(r), std::string("-999 0005 9999 0768"));
        QCOMPARE(*ParseCoordinates(FormatCoordinates(r)), r);
        QVERIFY(!ParseCoordinates(""));
    }

    // The two flags are written independently: a window minimized from maximized must record both
    // as "1".
    void writesTheWindowState_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("iconized");
        QTest::addColumn<QString>("maximized");
        QTest::newRow("normal") << int(Qt::WindowNoState) << "0"
                                << "0";
        QTest::newRow("maximized") << int(Qt::WindowMaximized) << "0"
                                   << "1";
        QTest::newRow("minimized") << int(Qt::WindowMinimized) << "1"
                                   << "0";
        QTest::newRow("minimized from maximized")
            << int(Qt::WindowMinimized | Qt::WindowMaximized) << "1"
            << "1";
    }
    void writesTheWindowState() {
        QFETCH(int, state);
        QFETCH(QString, iconized);
        QFETCH(QString, maximized);
        // The coordinates are seeded before start. In every state, SaveWindowPlacement is expected
        // to write them back unchanged, even when the window is minimized or maximized.
        WritePrivateProfileStringA("Last Window Data", "Coordinates", "0019 0072 0676 0449", Ini());
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        app.MainFrame()->setWindowState(Qt::WindowStates(state));
        app.MainFrame()->SaveWindowPlacement();
        QCOMPARE(QString::fromStdString(
                     GetPrivateProfileStringA("Last Window Data", "Iconized", "", Ini())),
                 iconized);
        QCOMPARE(QString::fromStdString(
                     GetPrivateProfileStringA("Last Window Data", "Maximized", "", Ini())),
                 maximized);
        QCOMPARE(GetPrivateProfileStringA("Last Window Data", "Coordinates", "", Ini()),
                 std::string("0019 0072 0676 0449"));
    }

    void restoresStateAndBarsFromTheSettingsFile() {
        WritePrivateProfileStringA("Last Window Data", "Maximized", "1", Ini());
        WritePrivateProfileStringA("Last Window Data", "ToolBar", "0", Ini());
        WritePrivateProfileStringA("Last Window Data", "StatusLine", "0", Ini());
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        // ShowCommand reports how the main window is to be shown on start, taken from the
        // Maximized and Iconized keys.
        QCOMPARE(app.ShowCommand(), EShowCommand::Maximized);
        QVERIFY(app.MainFrame()->findChild<QToolBar*>("ToolBar")->isHidden());
        QVERIFY(app.MainFrame()->statusBar()->isHidden());
        // The View menu's ticks say what the settings file hid, and one
        // click brings each bar back.
        QAction* toolBarTick = app.MainFrame()->Action(ID_VIEW_TOOLBAR);
        QAction* statusBarTick = app.MainFrame()->Action(ID_VIEW_STATUS_BAR);
        QVERIFY(!toolBarTick->isChecked());
        QVERIFY(!statusBarTick->isChecked());
        toolBarTick->trigger();
        statusBarTick->trigger();
        QVERIFY(!app.MainFrame()->findChild<QToolBar*>("ToolBar")->isHidden());
        QVERIFY(!app.MainFrame()->statusBar()->isHidden());
        QVERIFY(toolBarTick->isChecked() && statusBarTick->isChecked());

        // Maximized is still "1" from above, so this expects Iconized to take precedence and the
        // window to be shown minimized without activation.
        WritePrivateProfileStringA("Last Window Data", "Iconized", "1", Ini());
        CLorvaneApp minimized;
        QVERIFY(minimized.InitInstance({}));
        QCOMPARE(minimized.ShowCommand(), EShowCommand::MinimizedNoActivate);
    }

    // Open documents decide which menu set is shown: IDR_LORVANETYPE has five menus and
    // IDR_MAINFRAME, used with no documents, has three. New document numbers keep counting after
    // Close All, which is why the next one is Lorvane3.
    void menusFollowTheOpenDocuments() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        QCOMPARE(frame->Menus().MenuSet(), IDR_LORVANETYPE);
        QCOMPARE(MenuTitles(frame),
                 (QStringList{"&File", "&View", "&Options", "&Window", "&Help"}));
        frame->Action(ID_FILE_NEW)->trigger();
        QCOMPARE(frame->Docs().Count(), 2);
        QCOMPARE(frame->Docs().Document(1)->Title(), QStringLiteral("Lorvane2"));
        frame->Action(ID_CLOSE_ALL)->trigger();
        QCOMPARE(frame->Docs().Count(), 0);
        QCOMPARE(frame->Menus().MenuSet(), IDR_MAINFRAME);
        QCOMPARE(MenuTitles(frame), (QStringList{"&File", "&View", "&Help"}));
        // With no documents, commands that need one, such as printing, are disabled.
        QVERIFY(!frame->Action(ID_FILE_PRINT)->isEnabled());
        QCOMPARE(frame->StatusPane(0)->text(), QStringLiteral("Ready"));
        QCOMPARE(frame->StatusPane(1)->text(), QString());
        QCOMPARE(frame->StatusPane(2)->text(), QString());
        // The two menu sets label Help Contents differently; only the document set has the
        // mnemonic.
        QCOMPARE(frame->Action(ID_HELP_CONTENTS)->text(), QStringLiteral("Contents..."));
        frame->Action(ID_FILE_NEW)->trigger();
        QCOMPARE(frame->Menus().MenuSet(), IDR_LORVANETYPE);
        QCOMPARE(frame->Action(ID_HELP_CONTENTS)->text(), QStringLiteral("&Contents..."));
        QCOMPARE(frame->Docs().Document(0)->Title(), QStringLiteral("Lorvane3"));
    }

    void commandsCarryTheirPromptsAndTips() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        // The status tip and the tooltip of the same action are separate texts.
        QCOMPARE(frame->Action(ID_FILE_NEW)->statusTip(), QStringLiteral("Do a new Lorvane"));
        QCOMPARE(frame->Action(ID_FILE_NEW)->toolTip(), QStringLiteral("Do another Find"));
        QCOMPARE(frame->Action(ID_FILE_NEW)->shortcut(), QKeySequence("Ctrl+N"));
        QCOMPARE(frame->Action(ID_CLOSE_ALL)->toolTip(), QStringLiteral("Close All"));
        QCOMPARE(frame->Action(ID_GOTO_PAGE)->toolTip(), QStringLiteral("GoTo Display Page"));
        // Toolbar actions are named by their command ids, and "|" stands for a separator. Every
        // non-separator action must have an icon, and the failure message names the one that lacks
        // it.
        const QList<QAction*> tools = frame->findChild<QToolBar*>("ToolBar")->actions();
        QStringList names;
        for (QAction* action : tools) {
            names.append(action->isSeparator() ? "|" : action->objectName());
            if (!action->isSeparator())
                QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
        }
        QCOMPARE(names,
                 (QStringList{"ID_FILE_NEW", "ID_FILE_OPEN", "ID_FILE_SAVE", "|", "ID_FILE_PRINT",
                              "|", "ID_NEXT_FRAME", "ID_PREV_FRAME", "ID_GOTO_PAGE", "|",
                              "ID_CLOSE_ALL", "|", "ID_HELP_CONTENTS"}));
        // Minimum sizes for the main window and for each document subwindow.
        QCOMPARE(frame->minimumSize(), QSize(300, 220));
        QCOMPARE(frame->MdiArea()->subWindowList().first()->minimumSize(), QSize(240, 150));
    }

    // Each help command is triggered both with a document and after Close All, because the two
    // menu sets each carry their own copy of these actions.
    void helpCommandsOpenTheirTopics() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        struct SCase {
            int nCommand;
            int nTopic;
        };
        for (bool bWithDocument : {true, false}) {
            if (!bWithDocument)
                frame->Action(ID_CLOSE_ALL)->trigger();
            for (SCase c :
                 {SCase{ID_HELP_CONTENTS, IDH_CONTENTS}, SCase{IDC_SYNOPSIS, IDH_SYNOPSIS}}) {
                frame->Action(c.nCommand)->trigger();
                // CHelpWindow is reached through a static accessor, so one window is reused and
                // retargeted by each command.
                QVERIFY(CHelpWindow::Instance() != nullptr);
                QCOMPARE(CHelpWindow::Instance()->Topic(), c.nTopic);
                QVERIFY(CHelpWindow::Instance()->isVisible());
                QVERIFY(!CHelpWindow::Instance()->Browser()->toPlainText().isEmpty());
            }
        }
        // Walks every topic id from IDH_CONTENTS to IDH_START_DIRECTORY, so the ids in that range
        // must be contiguous. Each page must have more than 100 characters, and a failure names
        // the topic number.
        for (int nTopic = IDH_CONTENTS; nTopic <= IDH_START_DIRECTORY; ++nTopic) {
            CHelpWindow::ShowTopic(nTopic);
            QVERIFY2(CHelpWindow::Instance()->Browser()->toPlainText().size() > 100,
                     qPrintable(QString::number(nTopic)));
        }
        // The help window is reached statically rather than through app, so the test closes it
        // itself.
        CHelpWindow::Instance()->close();
    }

    void aboutBoxNamesTheVersion() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        QString title;
        QString text;
        // The hook stands in for running the dialog: it reads the title and label, presses OK, and
        // returns the dialog's result as the run's result.
        SetDialogHook([&](QDialog& dialog) {
            title = dialog.windowTitle();
            text = dialog.findChild<QLabel*>("AboutText")->text();
            dialog.findChild<QPushButton*>("IDOK")->click();
            return dialog.result();
        });
        app.MainFrame()->Action(ID_APP_ABOUT)->trigger();
        QCOMPARE(title, QStringLiteral("About Lorvane"));
        QCOMPARE(text, QStringLiteral("Lorvane Application Version 4.0.2"));
    }

    // FakeSearching marks the document as mid-search. The subwindow's close is refused with one
    // message, and the main window's close is refused too, but it must still write the placement.
    // Once the mark is cleared, the subwindow closes and the document goes with it.
    void closeGuardRefusesWhileASearchRuns() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        CLorvaneDocument* document = frame->Docs().Document(0);
        FakeSearching(document->Doc(), true);

        QVERIFY(!frame->MdiArea()->subWindowList().first()->close());
        QCOMPARE(frame->Docs().Count(), 1);
        QCOMPARE(m_pSandbox->m_arrMessages.size(), 1);
        QCOMPARE(
            m_pSandbox->m_arrMessages[0],
            QStringLiteral("Currently processing files.  Won't CLOSE until search is COMPLETE!\n"
                           "If you wish to abort the find operation, double click on one of\n"
                           "the DISPLAYED lines in the ACTIVE Lorvane window!!!!"));
        // A refused close of the main window still writes its placement.
        QVERIFY(!frame->close());
        QVERIFY(!GetPrivateProfileStringA("Last Window Data", "Coordinates", "", Ini()).empty());
        QCOMPARE(frame->Docs().Count(), 1);

        FakeSearching(document->Doc(), false);
        QVERIFY(frame->MdiArea()->subWindowList().first()->close());
        QCOMPARE(frame->Docs().Count(), 0);
    }

    void secondWindowOnADocumentClosesWithoutTheGuard() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        // ID_WINDOW_NEW acts on the active subwindow, so one is made active first.
        frame->MdiArea()->setActiveSubWindow(frame->MdiArea()->subWindowList().first());
        frame->Action(ID_WINDOW_NEW)->trigger();
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 2);
        // The second view of Lorvane1 gets the title suffix ":2".
        QCOMPARE(frame->MdiArea()->subWindowList()[1]->windowTitle(), QStringLiteral("Lorvane1:2"));
        FakeSearching(frame->Docs().Document(0)->Doc(), true);
        // The guard is expected to stay silent here because the document still has another open
        // view.
        QVERIFY(frame->MdiArea()->subWindowList()[1]->close());
        QCOMPARE(frame->Docs().Count(), 1);
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
        // Clears the mark before the test ends, so the remaining view is not met by the guard.
        FakeSearching(frame->Docs().Document(0)->Doc(), false);
    }

    // Recent files are read from "Recent File List" into m_arrRecentFiles and get an MRU action
    // named after their slot. After the close and ExitInstance, the list and Settings/PreviewPages
    // must be in the default file.
    void recentFilesAreKeptInTheDefaultFile() {
        WritePrivateProfileStringA("Recent File List", "File1", "/tmp/a.lst", Ini());
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        QCOMPARE(app.m_arrRecentFiles, QStringList{"/tmp/a.lst"});
        QVERIFY(app.MainFrame()->findChild<QAction*>("ID_FILE_MRU_FILE1") != nullptr);
        CloseFrame(app);
        app.ExitInstance();
        QCOMPARE(GetPrivateProfileStringA("Recent File List", "File1", "", Ini()),
                 std::string("/tmp/a.lst"));
        QCOMPARE(GetPrivateProfileStringA("Settings", "PreviewPages", "", Ini()), std::string("1"));
    }
};

REGISTER_UI_TEST(CAppTest);

#include "AppTest.moc"
