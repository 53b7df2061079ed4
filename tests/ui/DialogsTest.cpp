// The dialogs and the help window as a user meets them: typed text is taken
// as typed, Enter and Escape in each dialog, help that stays usable while a
// dialog or message box is open, and no wait cursor over a dialog.
#include "UiTests.h"

#include "platform/ProfileFile.h"
#include "res/resource.h"
#include "ui/DocManager.h"
#include "ui/GoToPageDlg.h"
#include "ui/HelpWindow.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "ui/SearchCriteriaDlg.h"
#include "ui/StartDirFilterDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Child<T>(parent, name) comes from UiTests.h.

// Takes every override cursor off and returns their shapes, top first.
QList<Qt::CursorShape> PopOverrideCursors() {
    // QApplication keeps override cursors as a stack. This reads the top one, records its shape,
    // and pops it until none is left. cleanup uses it so that cursors left by a failing test do
    // not leak into the next one.
    QList<Qt::CursorShape> shapes;
    while (const QCursor* cursor = QApplication::overrideCursor()) {
        shapes.append(cursor->shape());
        QApplication::restoreOverrideCursor();
    }
    return shapes;
}

// A help window that exists but is closed or hidden counts as not shown.
bool HelpShown() {
    return CHelpWindow::Instance() != nullptr && CHelpWindow::Instance()->isVisible();
}

// A left click as the window system delivers it: to the widget's top-level
// window, where a modal window can block it.
void ClickThroughWindow(QWidget* widget) {
    // The widget's centre is mapped into top-level coordinates because the click goes to that top
    // level's QWindow, not to the widget.
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(window, widget->rect().center()));
}

} // namespace

// init deletes any help window before creating the sandbox, so each test starts with empty help
// history. cleanup deletes it again and pops every override cursor.
class CDialogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;
    // Set in init to the sandbox's default settings file that the dialogs read and write.
    std::string m_strIni;

    std::unique_ptr<CLorvaneDoc> NewDoc() {
        auto doc = m_pSandbox->NewDoc();
        doc->m_prefs.m_bSelectFiles = false; // Begin is enabled at once
        return doc;
    }

    // While `modal` is open: the help window (opened by the modal's button
    // `helpButton`, or already shown) follows a link, goes back and forward
    // and closes with Escape, all through its window; `ownerEdit`, in the
    // window that owns `modal`, takes no typing.
    static void CheckHelpIsUsable(QWidget& modal, const char* helpButton, int nTopic,
                                  QLineEdit& ownerEdit) {
        // The modal is shown by exec after a queued call, so this waits until it is visible.
        QTRY_VERIFY(modal.isVisible());
        // A null button name means the help window was shown before the modal opened.
        if (helpButton != nullptr)
            QTest::mouseClick(Child<QPushButton>(modal, helpButton), Qt::LeftButton);
        QTRY_VERIFY(HelpShown());
        CHelpWindow* help = CHelpWindow::Instance();
        QCOMPARE(help->Topic(), nTopic);
        QWindow* window = help->windowHandle();
        // Keys are sent to the help window's QWindow, so it must be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Back and Forward are both disabled only with fresh history, which depends on init
        // deleting the previous help window.
        QVERIFY(!help->BackButton()->isEnabled());
        QVERIFY(!help->ForwardButton()->isEnabled());

        // Tab reaches the page's first link, Enter follows it.
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(help->Topic() != nTopic);
        const int nLinked = help->Topic();
        QVERIFY(help->BackButton()->isEnabled());
        QVERIFY(!help->ForwardButton()->isEnabled());
        ClickThroughWindow(help->BackButton());
        QTRY_COMPARE(help->Topic(), nTopic);
        QVERIFY(!help->BackButton()->isEnabled());
        QVERIFY(help->ForwardButton()->isEnabled());
        ClickThroughWindow(help->ForwardButton());
        QTRY_COMPARE(help->Topic(), nLinked);
        // Alt+Left is the keyboard form of Back.
        QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(help->Topic(), nTopic);

        // The modal still holds its own window.
        QTest::keyClick(ownerEdit.window()->windowHandle(), 'x');
        QCOMPARE(ownerEdit.text(), QStringLiteral("a"));

        // Escape must close only the help window; the modal has to stay up.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!HelpShown());
        QVERIFY(modal.isVisible());
    }

  private slots:
    void init() {
        // Each test starts without a help window and without its history.
        delete CHelpWindow::Instance();
        m_pSandbox = std::make_unique<CUiSandbox>();
        m_strIni = m_pSandbox->Ini();
    }
    void cleanup() {
        delete CHelpWindow::Instance();
        PopOverrideCursors();
        m_pSandbox.reset();
    }

    // A user typed "nee" with the recent Lorvane "needle" and the search
    // looked for "needle"; "*.t" became "*.txt" in the filter. The
    // exclusions take their text as typed too.
    void comboBoxesTakeTextExactlyAsTyped_data() {
        // Every history list gets the same item, so one row works whichever box is named. The rows
        // check that typed text stays as typed: "nee" with "needle" in the history must stay
        // "nee", and "*.t" must not become "*.txt".
        QTest::addColumn<QString>("box"); // IDC_FIND_STRING: the criteria dialog's
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Lorvane: start of a recent one") << "IDC_FIND_STRING"
                                                        << "needle"
                                                        << "nee";
        QTest::newRow("Lorvane: a recent one in other case") << "IDC_FIND_STRING"
                                                             << "needle"
                                                             << "NEEDLE";
        QTest::newRow("Lorvane: a recent one as it is") << "IDC_FIND_STRING"
                                                        << "needle"
                                                        << "needle";
        QTest::newRow("filter: start of a listed one") << "IDC_FILTER"
                                                       << "Text|*.txt"
                                                       << "*.t";
        QTest::newRow("filter: a listed one in other case") << "IDC_FILTER"
                                                            << "Text|*.txt"
                                                            << "*.TXT";
        QTest::newRow("exclusions: start of a recent one") << "IDC_EXCLUDE"
                                                           << "node_modules;build/"
                                                           << "node";
        QTest::newRow("exclusions: a recent one in other case") << "IDC_EXCLUDE"
                                                                << "node_modules"
                                                                << "NODE_MODULES";
    }
    void comboBoxesTakeTextExactlyAsTyped() {
        QFETCH(QString, box);
        QFETCH(QString, item);
        QFETCH(QString, typed);
        // Only IDC_FIND_STRING lives in the criteria dialog; the other boxes belong to the start
        // directory dialog.
        const bool criteria = box == QStringLiteral("IDC_FIND_STRING");
        auto doc = NewDoc();
        doc->m_prefs.m_arrFindStrings = {item.toStdString()};
        doc->m_prefs.m_arrFilters = {item.toStdString()};
        doc->m_prefs.m_arrExcludeHistory = {item.toStdString()};
        std::unique_ptr<QDialog> dialog;
        if (criteria)
            dialog = std::make_unique<CSearchCriteriaDlg>(*doc, m_strIni);
        else
            dialog = std::make_unique<CStartDirFilterDlg>(StartChoice(*doc), m_strIni);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        auto* combo = Child<QComboBox>(*dialog, box.toLatin1().constData());
        // The edit is cleared after focusing so that only the typed characters are in it.
        combo->setFocus(Qt::TabFocusReason);
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), typed);
        // The text must already be exact before the button is pressed, not just corrected on
        // acceptance.
        QCOMPARE(combo->currentText(), typed);
        QTest::mouseClick(Child<QPushButton>(*dialog, criteria ? "IDC_BEGIN" : "IDC_START"),
                          Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Acceptance must not raise a message box.
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
        if (criteria) {
            // The typed text must reach both the criteria and the front of the find history.
            QCOMPARE(QString::fromStdString(doc->m_criteria.m_strFindString), typed);
            QCOMPARE(QString::fromStdString(doc->m_prefs.m_arrFindStrings.front()), typed);
        } else {
            auto& start = static_cast<CStartDirFilterDlg&>(*dialog);
            // The filter and the exclusions are stored under separate keys, LastFilter and
            // LastExclude.
            const bool bFilter = box == QStringLiteral("IDC_FILTER");
            QCOMPARE(bFilter ? start.m_strFilter : start.m_strExclude, typed);
            QCOMPARE(QString::fromStdString(GetPrivateProfileStringA(
                         "Preferences", bFilter ? "LastFilter" : "LastExclude", "", m_strIni)),
                     typed);
        }
    }

    // Help opened from a dialog's Help button could not be scrolled, clicked
    // or closed until the dialog closed.
    void helpStaysUsableWhileADialogRuns_data() {
        QTest::addColumn<QString>("modal");
        // The message box row shows help first, since a message box has no Help button of its own.
        QTest::addColumn<QString>("helpButton"); // empty: help is shown before
        QTest::addColumn<int>("topic");
        QTest::newRow("search criteria") << "criteria"
                                         << "IDC_CRITERIA_HELP" << IDH_SEARCH_CRITERIA;
        QTest::newRow("start directory") << "start"
                                         << "IDC_START_DIR_HELP" << IDH_START_DIRECTORY;
        QTest::newRow("message box") << "box"
                                     << "" << IDH_CONTENTS;
    }
    void helpStaysUsableWhileADialogRuns() {
        QFETCH(QString, modal);
        QFETCH(QString, helpButton);
        QFETCH(int, topic);
        // The window the dialog belongs to, as the main window in the program.
        QWidget owner;
        auto* ownerEdit = new QLineEdit(&owner);
        owner.show();
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        ownerEdit->setFocus();
        QTest::keyClick(owner.windowHandle(), 'a');
        QCOMPARE(ownerEdit->text(), QStringLiteral("a"));

        const QByteArray button = helpButton.toLatin1();
        // The name points into button, which lives until the end of the test, as long as the
        // lambda that uses it.
        const char* helpButtonName = helpButton.isEmpty() ? nullptr : button.constData();
        bool bChecked = false;
        // After the checks, the modal is closed with Rejected so its loop returns and the test can
        // go on.
        auto checkThenClose = [&](QWidget& shown) {
            CheckHelpIsUsable(shown, helpButtonName, topic, *ownerEdit);
            bChecked = true;
            static_cast<QDialog&>(shown).done(QDialog::Rejected);
        };
        // The hook is removed so that a real QMessageBox runs. The queued call fires inside its
        // loop, where the box is the active modal widget.
        if (modal == "box") {
            CHelpWindow::ShowTopic(topic);
            SetMessageBoxHook(nullptr);
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box != nullptr);
                checkThenClose(*box);
            });
            ShowMessageBox(&owner, QStringLiteral("Memory Limit Reached!"));
        } else {
            auto doc = NewDoc();
            std::unique_ptr<QDialog> dialog;
            if (modal == "criteria")
                dialog = std::make_unique<CSearchCriteriaDlg>(*doc, m_strIni, &owner);
            else
                dialog = std::make_unique<CStartDirFilterDlg>(StartChoice(*doc), m_strIni, &owner);
            // The hook runs the dialog's real exec, and queues the checks on the dialog itself so
            // they run inside that loop.
            SetDialogHook([&](QDialog& shown) {
                QTimer::singleShot(0, &shown, [&] { checkThenClose(shown); });
                return shown.exec();
            });
            QCOMPARE(RunDialog(*dialog), int(QDialog::Rejected));
        }
        // Proves the checks ran rather than the modal closing some other way.
        QVERIFY(bChecked);
        QCOMPARE(ownerEdit->text(), QStringLiteral("a"));
    }

    // The wait cursor of a search stayed over the dialogs and message boxes
    // the search showed, so the program looked hung.
    void waitCursorIsLiftedWhileADialogIsShown_data() {
        // Each row names the path by which a modal comes up: through the dialog hook, a real exec,
        // the message box hook, a real message box, or the folder picker nested in the start
        // directory dialog.
        QTest::addColumn<QString>("shown");
        QTest::newRow("dialog, hook") << "dialog hook";
        QTest::newRow("dialog, exec") << "dialog exec";
        QTest::newRow("message box, hook") << "box hook";
        QTest::newRow("message box, shown") << "box shown";
        QTest::newRow("folder picker of the start directory dialog") << "picker";
    }
    void waitCursorIsLiftedWhileADialogIsShown() {
        QFETCH(QString, shown);
        auto doc = NewDoc();
        // One start directory dialog serves every row; in the "box hook" row it is the message
        // box's parent.
        CStartDirFilterDlg dialog(StartChoice(*doc), m_strIni);
        QList<const QCursor*> inside;
        // Records the override cursor in effect at that moment, which must be none while a modal
        // is up.
        auto record = [&] { inside.append(QApplication::overrideCursor()); };
        // The hook records on entry. In the picker row, clicking IDC_BROWSE opens the picker
        // through the same hook, which records a second time. In the exec row, a second record is
        // taken inside the real loop just before the rejection.
        SetDialogHook([&](QDialog& running) {
            record();
            if (shown == "picker" && &running == &dialog)
                Child<QPushButton>(dialog, "IDC_BROWSE")->click();
            if (shown == "dialog exec") {
                QTimer::singleShot(0, &running, [&] {
                    record();
                    running.reject();
                });
                return running.exec();
            }
            return int(QDialog::Rejected);
        });
        SetMessageBoxHook([&](const QString&, EMessageIcon) { record(); });

        // A run that turned the wait cursor on twice, and another cursor on top.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        if (shown.startsWith("dialog") || shown == "picker") {
            RunDialog(dialog);
        } else if (shown == "box hook") {
            ShowMessageBox(&dialog, QStringLiteral("Memory Limit Reached!"));
        } else {
            SetMessageBoxHook(nullptr);
            QTimer::singleShot(0, [&] {
                record();
                if (QWidget* box = QApplication::activeModalWidget())
                    static_cast<QDialog*>(box)->reject();
            });
            ShowMessageBox(nullptr, QStringLiteral("Memory Limit Reached!"));
        }
        // The picker and exec rows record twice; every other row records once.
        const int nExpected = shown == "picker" || shown == "dialog exec" ? 2 : 1;
        QCOMPARE(inside.size(), nExpected);
        QCOMPARE(inside, QList<const QCursor*>(nExpected, nullptr));
        // After the modal, the stack is back as it was: top first, then the two wait cursors.
        QCOMPARE(PopOverrideCursors(),
                 (QList<Qt::CursorShape>{Qt::BusyCursor, Qt::WaitCursor, Qt::WaitCursor}));
    }

    // The same through a search: the start directory dialog and its folder
    // picker come up while the run shows the wait cursor.
    void waitCursorIsLiftedOverTheStartDirectoryDialogOfASearch() {
        // AnswerCriteriaDialog returns a non-negative result only for the criteria dialog, which
        // it answers with "needle". Every other dialog records the cursor. The start directory
        // dialog also opens its picker, which records as well, hence two entries.
        QList<const QCursor*> inside;
        bool bStartDirShown = false;
        SetDialogHook([&](QDialog& dialog) {
            const int result = AnswerCriteriaDialog(dialog, "needle");
            if (result >= 0)
                return result;
            inside.append(QApplication::overrideCursor());
            if (qobject_cast<CStartDirFilterDlg*>(&dialog) != nullptr) {
                bStartDirShown = true;
                Child<QPushButton>(dialog, "IDC_BROWSE")->click(); // the picker is cancelled
            }
            return int(QDialog::Rejected);
        });
        CLorvaneApp app;
        CLorvaneDocument* document = StartAndSearch(app);
        QVERIFY(document);
        QVERIFY(bStartDirShown);
        QCOMPARE(inside, (QList<const QCursor*>{nullptr, nullptr}));
        // When the run ends without a start directory, none of its own cursors may remain.
        QCOMPARE(QApplication::overrideCursor(), nullptr); // the run took its own off
    }

    // In the start directory dialog Enter pressed Start whatever button had
    // the focus.
    void enterPressesTheFocusedButtonOrStart_data() {
        // Enter in an edit or on a check box should press Start. Enter on a focused push button
        // should press that button. Escape should cancel.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Enter in the start directory")
            << "IDC_START_DIR" << int(Qt::Key_Return) << "start";
        QTest::newRow("Enter in the filter") << "IDC_FILTER" << int(Qt::Key_Return) << "start";
        QTest::newRow("keypad Enter in the filter")
            << "IDC_FILTER" << int(Qt::Key_Enter) << "start";
        QTest::newRow("Enter in the exclusions") << "IDC_EXCLUDE" << int(Qt::Key_Return) << "start";
        QTest::newRow("Enter on Search Subdirectories")
            << "IDC_SUB_DIRS" << int(Qt::Key_Return) << "start";
        QTest::newRow("Enter on Skip files Git ignores")
            << "IDC_GIT_IGNORE" << int(Qt::Key_Return) << "start";
        QTest::newRow("Enter on Search hidden folders")
            << "IDC_HIDDEN" << int(Qt::Key_Return) << "start";
        QTest::newRow("Escape in the exclusions")
            << "IDC_EXCLUDE" << int(Qt::Key_Escape) << "cancel";
        QTest::newRow("Enter on Start") << "IDC_START" << int(Qt::Key_Return) << "start";
        QTest::newRow("Enter on Cancel") << "IDCANCEL" << int(Qt::Key_Return) << "cancel";
        QTest::newRow("keypad Enter on Cancel") << "IDCANCEL" << int(Qt::Key_Enter) << "cancel";
        QTest::newRow("Enter on Help") << "IDC_START_DIR_HELP" << int(Qt::Key_Return) << "help";
        QTest::newRow("Enter on ...") << "IDC_BROWSE" << int(Qt::Key_Return) << "browse";
        QTest::newRow("Escape in the start directory")
            << "IDC_START_DIR" << int(Qt::Key_Escape) << "cancel";
    }
    void enterPressesTheFocusedButtonOrStart() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        auto doc = NewDoc();
        CStartDirFilterDlg dialog(StartChoice(*doc), m_strIni);
        bool bBrowsed = false;
        // The picker is the only dialog this test runs through the hook, so a call means Browse
        // was pressed.
        SetDialogHook([&](QDialog&) {
            bBrowsed = true;
            return int(QDialog::Rejected);
        });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* start = Child<QPushButton>(dialog, "IDC_START");
        QVERIFY(start->isDefault());
        QWidget* focused = Child<QWidget>(dialog, focus.toLatin1().constData());
        focused->setFocus(Qt::TabFocusReason);
        QVERIFY(focused->hasFocus());
        // Start is shown as the default unless another button has the focus.
        QCOMPARE(start->isDefault(),
                 qobject_cast<QPushButton*>(focused) == nullptr || focused == start);

        QTest::keyClick(dialog.windowHandle(), Qt::Key(key));
        // Help and Browse leave the dialog open; every other outcome closes it.
        QCOMPARE(dialog.isVisible(), outcome == "help" || outcome == "browse");
        QCOMPARE(dialog.result(), int(outcome == "start" ? QDialog::Accepted : QDialog::Rejected));
        // After Start, the expected LastFilter is "*.*"; otherwise the key stays empty.
        QCOMPARE(QString::fromStdString(
                     GetPrivateProfileStringA("Preferences", "LastFilter", "", m_strIni)),
                 outcome == "start" ? QStringLiteral("*.*") : QString());
        // Only Start writes the exclusions' settings.
        for (const char* key : {"LastExclude", "SkipGitIgnored", "SearchHidden"})
            QCOMPARE(GetPrivateProfileStringA("Preferences", key, "(none)", m_strIni) != "(none)",
                     outcome == "start");
        QCOMPARE(HelpShown(), outcome == "help");
        if (outcome == "help")
            QCOMPARE(CHelpWindow::Instance()->Topic(), IDH_START_DIRECTORY);
        QCOMPARE(bBrowsed, outcome == "browse");
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
    }

    // Beside "Browse" stands a button that browses ("..."), not one that
    // looks like help ("?").
    void startDirectoryBrowseButtonDoesNotLookLikeHelp() {
        auto doc = NewDoc();
        CStartDirFilterDlg dialog(StartChoice(*doc), m_strIni);
        QCOMPARE(Child<QPushButton>(dialog, "IDC_BROWSE")->text(), QStringLiteral("..."));
    }

    // A window manager draws the title beside an icon and its buttons in a
    // font that is often bold: "Go to Display Page" was cut.
    void goToDisplayPageIsWideEnoughForItsTitle() {
        // The test asserts that the title is "Go to Display Page".
        CGoToPageDlg dialog(1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QFont bold = dialog.font();
        bold.setBold(true);
        // The window must be as wide as the title in bold plus four title-bar heights. For
        // example, a 130-pixel title with a 20-pixel bar needs at least 210 pixels.
        const int nTitleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Go to Display Page"));
        QVERIFY(dialog.width() >=
                QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 4 * nTitleBar);
    }

    // In the criteria dialog Enter on a focused Begin or Cancel did nothing.
    // Enter elsewhere and Escape everywhere still do nothing.
    void enterPressesOnlyAFocusedButtonOfTheCriteriaDialog_data() {
        // "open" means the key changes nothing and the dialog stays up.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Enter in the Lorvane box")
            << "IDC_FIND_STRING" << int(Qt::Key_Return) << "open";
        QTest::newRow("keypad Enter in the Lorvane box")
            << "IDC_FIND_STRING" << int(Qt::Key_Enter) << "open";
        QTest::newRow("Escape in the Lorvane box")
            << "IDC_FIND_STRING" << int(Qt::Key_Escape) << "open";
        QTest::newRow("Enter on Match Case") << "IDC_MATCH_CASE" << int(Qt::Key_Return) << "open";
        QTest::newRow("Enter on By Directory and Filter")
            << "IDC_BY_DIRECTORY" << int(Qt::Key_Return) << "open";
        QTest::newRow("Enter in Special Characters")
            << "IDC_SPECIAL_CHARS" << int(Qt::Key_Return) << "open";
        QTest::newRow("Enter on Begin") << "IDC_BEGIN" << int(Qt::Key_Return) << "begin";
        QTest::newRow("keypad Enter on Begin") << "IDC_BEGIN" << int(Qt::Key_Enter) << "begin";
        QTest::newRow("Escape on Begin") << "IDC_BEGIN" << int(Qt::Key_Escape) << "open";
        QTest::newRow("Enter on Cancel")
            << "IDC_CRITERIA_CANCEL" << int(Qt::Key_Return) << "cancel";
        QTest::newRow("Escape on Cancel") << "IDC_CRITERIA_CANCEL" << int(Qt::Key_Escape) << "open";
        QTest::newRow("Enter on Help") << "IDC_CRITERIA_HELP" << int(Qt::Key_Return) << "help";
    }
    void enterPressesOnlyAFocusedButtonOfTheCriteriaDialog() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        auto doc = NewDoc();
        CSearchCriteriaDlg dialog(*doc, m_strIni);
        auto* special = Child<QListWidget>(dialog, "IDC_SPECIAL_CHARS");
        // A row is selected so that Enter in the special characters list has an item to act on.
        // The later checks expect it to insert nothing into the find text.
        special->setCurrentRow(3);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The find text is set before the key, so Begin has text to accept and the later checks
        // can see whether anything changed it.
        Child<QComboBox>(dialog, "IDC_FIND_STRING")->setEditText("abc");
        QWidget* focused = Child<QWidget>(dialog, focus.toLatin1().constData());
        focused->setFocus(Qt::TabFocusReason);
        QVERIFY(focused->hasFocus());

        QTest::keyClick(dialog.windowHandle(), Qt::Key(key));
        // Only Begin and Cancel end the dialog; help opens beside it.
        QCOMPARE(dialog.isVisible(), outcome == "open" || outcome == "help");
        QCOMPARE(dialog.result(), int(outcome == "begin" ? QDialog::Accepted : QDialog::Rejected));
        // The criteria receive the find text only when Begin accepts.
        QCOMPARE(QString::fromStdString(doc->m_criteria.m_strFindString),
                 outcome == "begin" ? QStringLiteral("abc") : QString());
        QCOMPARE(HelpShown(), outcome == "help");
        if (outcome == "help")
            QCOMPARE(CHelpWindow::Instance()->Topic(), IDH_SEARCH_CRITERIA);
        QCOMPARE(Child<QComboBox>(dialog, "IDC_FIND_STRING")->currentText(), QStringLiteral("abc"));
        // Enter on Match Case must not toggle it.
        QVERIFY(!Child<QCheckBox>(dialog, "IDC_MATCH_CASE")->isChecked());
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
        // No button may be the default, so Enter never falls through to one that lacks focus.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
    }
};

REGISTER_UI_TEST(CDialogsTest);

#include "DialogsTest.moc"
