// A search from the desktop: the criteria and start directory dialogs, the
// results view, aborting, and paging through Display Frames.
#include "UiTests.h"

#include "match/LorvaneCheck.h"
#include "platform/FileHandle.h"
#include "platform/ProfileFile.h"
#include "res/resource.h"
#include "search/LineStore.h"
#include "ui/ChildFrame.h"
#include "ui/DocManager.h"
#include "ui/GoToPageDlg.h"
#include "ui/HelpWindow.h"
#include "ui/ListingModel.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "ui/RunPacer.h"
#include "ui/SearchCriteriaDlg.h"
#include "ui/StartDirFilterDlg.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Copies every line of the document's line store, in order, into a QStringList so whole listings
// or slices of them can be compared. The document is const_cast so Doc() can be reached from a
// const reference.
QStringList Listing(const CLorvaneDocument& document) {
    QStringList lines;
    const CLineStore& store = const_cast<CLorvaneDocument&>(document).Doc().m_listing.Lines();
    for (std::size_t i = 0; i < store.Count(); ++i)
        lines.append(QString::fromStdString(std::string(store.Line(i))));
    return lines;
}

} // namespace

// Each test either drives one dialog directly against a sandbox document, or starts a whole
// CLorvaneApp whose first window's dialogs are answered by a hook set beforehand. Results are read
// back from the document, the settings file and the sandbox's recorded messages.
class CSearchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;
    // Path of the sandbox's settings file. Tests seed profile keys in it before a dialog or app
    // starts and read them back afterwards.
    std::string m_strIni;

    // Each call gives a new document from the current sandbox, so dialogs built on it start from
    // that sandbox's settings.
    std::unique_ptr<CLorvaneDoc> NewDoc() { return m_pSandbox->NewDoc(); }

  private slots:
    // Qt Test runs init before every test function. Each test therefore gets a fresh sandbox,
    // settings file and message list, and no choice from an earlier test can leak in.
    void init() {
        m_pSandbox = std::make_unique<CUiSandbox>();
        m_strIni = m_pSandbox->Ini();
    }
    // Runs after every test function. Dropping the sandbox here ends the current test's settings
    // file and messages before the next init.
    void cleanup() { m_pSandbox.reset(); }

    // Each row holds a Lorvane, the boxes to click, and the message expected on Begin. An empty
    // message means Begin must accept. For example, "**" with wild cards passes, while "*" alone
    // with wild cards is refused.
    void beginRefusesBadLorvanesAndKeepsTheDialog_data() {
        QTest::addColumn<QString>("lorvane");
        QTest::addColumn<bool>("wildCards");
        QTest::addColumn<bool>("regExp");
        QTest::addColumn<bool>("pcre");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << false << false << false << "You must specify a Lorvane!";
        QTest::newRow("lone star")
            << "*" << true << false << false << "Wild Card can NOT be only character in Lorvane";
        QTest::newRow("lone question mark")
            << "?" << true << false << false << "Wild Card can NOT be only character in Lorvane";
        QTest::newRow("unbalanced group")
            << "(abc" << false << true << false << "Unmatched group parenthesis!";
        QTest::newRow("empty set") << "[]" << false << true << false
                                   << "Empty sets are NOT allowed!\n(e.g., [] is an empty group)";
        QTest::newRow("two stars are fine") << "**" << true << false << false << "";
        QTest::newRow("a star without wild cards") << "*" << false << false << false << "";
        QTest::newRow("perl-compatible refusal")
            << "(abc" << false << true << true
            << "Perl-compatible pattern error at offset 4: missing closing parenthesis";
        QTest::newRow("perl-compatible nested groups are fine")
            << "((a|b)c)" << false << true << true << "";
    }
    // Boxes are clicked in a fixed order: Wild Cards, then Regular Expression, then
    // Perl-compatible. Perl-compatible stays greyed until Regular Expression is ticked (see the
    // next test), so clicking it first would have no effect.
    void beginRefusesBadLorvanesAndKeepsTheDialog() {
        QFETCH(QString, lorvane);
        QFETCH(bool, wildCards);
        QFETCH(bool, regExp);
        QFETCH(bool, pcre);
        QFETCH(QString, message);
        auto doc = NewDoc();
        CSearchCriteriaDlg dialog(*doc, m_strIni);
        Child<QComboBox>(dialog, "IDC_FIND_STRING")->setEditText(lorvane);
        if (wildCards)
            Child<QCheckBox>(dialog, "IDC_WILD_CARDS")->click();
        if (regExp)
            Child<QCheckBox>(dialog, "IDC_REG_EXP")->click();
        if (pcre)
            Child<QCheckBox>(dialog, "IDC_PCRE")->click();
        Child<QPushButton>(dialog, "IDC_BEGIN")->click();
        // Accepted: no message was shown, and the Lorvane and mode flags reached the document's
        // criteria.
        if (message.isEmpty()) {
            QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(QString::fromStdString(doc->m_criteria.m_strFindString), lorvane);
            QCOMPARE(doc->m_criteria.m_bWildCards, wildCards);
            QCOMPARE(doc->m_criteria.m_bPcre, pcre);
            return;
        }
        // Refused: exactly one message, and result 0 shows the dialog is still open. The check on
        // SearchStr1 confirms a refused Lorvane is never saved as a recent search string.
        QCOMPARE(m_pSandbox->m_arrMessages, QStringList{message});
        QCOMPARE(dialog.result(), 0);
        QVERIFY(
            GetPrivateProfileStringA("Recent Search Strings", "SearchStr1", "", m_strIni).empty());
    }

    // Both help buttons open their topic in the help window, and result 0 shows that neither
    // dialog was closed by the click.
    void helpButtonsOpenTheirTopicsAndKeepTheDialogs() {
        auto doc = NewDoc();
        CSearchCriteriaDlg criteria(*doc, m_strIni);
        Child<QPushButton>(criteria, "IDC_CRITERIA_HELP")->click();
        QCOMPARE(CHelpWindow::Instance()->Topic(), IDH_SEARCH_CRITERIA);
        QCOMPARE(criteria.result(), 0);
        // StartChoice builds the start directory dialog's input from the document, as a real
        // search would.
        CStartDirFilterDlg startDir(StartChoice(*doc), m_strIni);
        Child<QPushButton>(startDir, "IDC_START_DIR_HELP")->click();
        QCOMPARE(CHelpWindow::Instance()->Topic(), IDH_START_DIRECTORY);
        QCOMPARE(startDir.result(), 0);
        // The help window comes from Instance(), so it is closed here to keep it from staying open
        // into later tests.
        CHelpWindow::Instance()->close();
    }

    // m_bSelectFiles is set before construction so the dialog opens in Select Files mode. With no
    // file on the list, Begin starts greyed.
    void modeBoxesSwitchTheirNeighbours() {
        auto doc = NewDoc();
        doc->m_prefs.m_bSelectFiles = true;
        CSearchCriteriaDlg dialog(*doc, m_strIni);
        auto* begin = Child<QPushButton>(dialog, "IDC_BEGIN");
        auto* unix = Child<QCheckBox>(dialog, "IDC_UNIX_FILE");
        auto* whole = Child<QCheckBox>(dialog, "IDC_WHOLE_WORD");
        auto* special = Child<QListWidget>(dialog, "IDC_SPECIAL_CHARS");
        QVERIFY(!begin->isEnabled()); // no file on the Search File list yet
        QVERIFY(Child<QCheckBox>(dialog, "IDC_VIA_FILE_DIALOG")->isChecked());
        QVERIFY(!unix->isEnabled());
        // The plain mode offers 8 special characters. Regular Expression raises this to 14 and
        // Wild Cards to 10, as checked below.
        QCOMPARE(special->count(), 8);
        QCOMPARE(Child<QLabel>(dialog, "IDC_FILE_COUNT")->text(),
                 QStringLiteral("0 files on the Search File list!"));

        // By Directory and Via File Dialog act as a pair: clicking one unticks the other. Leaving
        // Select Files mode lets Begin be pressed without a file list.
        Child<QCheckBox>(dialog, "IDC_BY_DIRECTORY")->click();
        QVERIFY(begin->isEnabled());
        QVERIFY(!Child<QCheckBox>(dialog, "IDC_VIA_FILE_DIALOG")->isChecked());
        Child<QCheckBox>(dialog, "IDC_BY_DIRECTORY")
            ->click(); // clicking the one that is on keeps it on
        QVERIFY(Child<QCheckBox>(dialog, "IDC_BY_DIRECTORY")->isChecked());
        Child<QCheckBox>(dialog, "IDC_VIA_FILE_DIALOG")->click();
        QVERIFY(!begin->isEnabled());

        // Whole Word is ticked first so the next step shows that Regular Expression both unticks
        // and greys it.
        whole->setChecked(true);
        Child<QCheckBox>(dialog, "IDC_REG_EXP")->click();
        QVERIFY(unix->isEnabled());
        QVERIFY(!whole->isEnabled());
        QVERIFY(!whole->isChecked());
        QCOMPARE(special->count(), 14);
        QCOMPARE(special->item(8)->text(), QStringLiteral("^ - LineStart/Compliment"));

        // Unix File Type is ticked before Wild Cards is clicked. This shows that switching away
        // from Regular Expression greys the box but keeps its check mark.
        unix->setChecked(true);
        Child<QCheckBox>(dialog, "IDC_WILD_CARDS")->click();
        QVERIFY(!Child<QCheckBox>(dialog, "IDC_REG_EXP")->isChecked());
        QVERIFY(!unix->isEnabled());
        QVERIFY(unix->isChecked()); // its check mark is left alone
        QCOMPARE(special->count(), 10);
        QCOMPARE(special->item(9)->text(), QStringLiteral("* - 1 or more characters"));
    }

    // "Perl-compatible" counts only with Regular Expression, takes "Unix File
    // Type" out of play, and is offered again as it was last left.
    void perlCompatibleFollowsRegularExpressionAndIsRemembered() {
        auto doc = NewDoc();
        CSearchCriteriaDlg dialog(*doc, m_strIni);
        auto* regExp = Child<QCheckBox>(dialog, "IDC_REG_EXP");
        auto* pcre = Child<QCheckBox>(dialog, "IDC_PCRE");
        auto* unix = Child<QCheckBox>(dialog, "IDC_UNIX_FILE");
        QCOMPARE(pcre->text(), QStringLiteral("&Perl-compatible"));
        // A fresh sandbox starts with the box unticked and greyed, because Regular Expression is
        // off.
        QVERIFY(!pcre->isEnabled());
        QVERIFY(!pcre->isChecked());
        regExp->click();
        QVERIFY(pcre->isEnabled());
        QVERIFY(unix->isEnabled());
        // Ticking Perl-compatible greys Unix File Type, and unticking it makes that box usable
        // again.
        pcre->click();
        QVERIFY(pcre->isChecked());
        QVERIFY(!unix->isEnabled());
        pcre->click();
        QVERIFY(unix->isEnabled());
        // The box is ticked again before Wild Cards, so the check can confirm that greying keeps
        // the mark.
        pcre->click();
        Child<QCheckBox>(dialog, "IDC_WILD_CARDS")->click();
        QVERIFY(!pcre->isEnabled());
        QVERIFY(pcre->isChecked()); // its check mark is left alone
        // Regular Expression back on makes the still-ticked box usable, so Unix File Type is
        // greyed at once.
        regExp->click();
        QVERIFY(pcre->isEnabled());
        QVERIFY(!unix->isEnabled());
        // Directory mode keeps Begin independent of the Search File list. The lookbehind pattern
        // is one that Begin must accept with Perl-compatible on.
        Child<QCheckBox>(dialog, "IDC_BY_DIRECTORY")->click();
        Child<QComboBox>(dialog, "IDC_FIND_STRING")->setEditText("(?<=a)b");
        Child<QPushButton>(dialog, "IDC_BEGIN")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(doc->m_criteria.m_bRegExp);
        QVERIFY(doc->m_criteria.m_bPcre);
        // Begin saves the box's state to PerlCompatible as "1".
        QCOMPARE(GetPrivateProfileStringA("Preferences", "PerlCompatible", "", m_strIni),
                 std::string("1"));

        // The next search offers it checked, and greyed until Regular
        // Expression is ticked; a search without Regular Expression is no
        // Perl-compatible one.
        auto next = NewDoc();
        // The new dialog reads PerlCompatible back from the settings file, so it opens checked but
        // greyed.
        CSearchCriteriaDlg again(*next, m_strIni);
        QVERIFY(Child<QCheckBox>(again, "IDC_PCRE")->isChecked());
        QVERIFY(!Child<QCheckBox>(again, "IDC_PCRE")->isEnabled());
        Child<QCheckBox>(again, "IDC_BY_DIRECTORY")->click();
        Child<QComboBox>(again, "IDC_FIND_STRING")->setEditText("x");
        Child<QPushButton>(again, "IDC_BEGIN")->click();
        // Regular Expression was never ticked, so m_bPcre stays false although the box shows
        // checked. The saved setting is left at "1".
        QVERIFY(!next->m_criteria.m_bRegExp);
        QVERIFY(!next->m_criteria.m_bPcre);
        QCOMPARE(GetPrivateProfileStringA("Preferences", "PerlCompatible", "", m_strIni),
                 std::string("1"));

        // The remembered check mark means this click unticks the box. Begin then saves "0".
        auto third = NewDoc();
        CSearchCriteriaDlg unticked(*third, m_strIni);
        Child<QCheckBox>(unticked, "IDC_REG_EXP")->click();
        Child<QCheckBox>(unticked, "IDC_PCRE")->click();
        Child<QCheckBox>(unticked, "IDC_BY_DIRECTORY")->click();
        Child<QComboBox>(unticked, "IDC_FIND_STRING")->setEditText("x");
        Child<QPushButton>(unticked, "IDC_BEGIN")->click();
        QVERIFY(third->m_criteria.m_bRegExp);
        QVERIFY(!third->m_criteria.m_bPcre);
        QCOMPARE(GetPrivateProfileStringA("Preferences", "PerlCompatible", "", m_strIni),
                 std::string("0"));
    }

    // A byte-level expression whose set or dot stands next to non-ASCII text
    // is searched as typed, after a note that points to "Perl-compatible".
    void byteSetNextToNonAsciiTextGetsANote() {
        // Each case gives a Lorvane, whether Perl-compatible is wanted, and whether the note is
        // expected. In "[a-z] é", the set is separated from the non-ASCII letter by a space, so no
        // note is expected.
        const struct {
            const char* lorvane;
            bool bPcre;
            bool bNote;
        } cases[] = {{"[é]", false, true},
                     {"к.т", false, true},
                     {"к.т", true, false},
                     {"[a-z] é", false, false}};
        for (const auto& c : cases) {
            // Messages pile up in the sandbox across loop cases, so they are cleared for each
            // case.
            m_pSandbox->m_arrMessages.clear();
            auto doc = NewDoc();
            CSearchCriteriaDlg dialog(*doc, m_strIni);
            Child<QCheckBox>(dialog, "IDC_REG_EXP")->click();
            // The dialog opens with the remembered Perl-compatible state, which earlier cases
            // change. The third case saves "1", so the fourth case must untick the box. Clicking
            // only when the state differs covers both directions.
            if (Child<QCheckBox>(dialog, "IDC_PCRE")->isChecked() != c.bPcre)
                Child<QCheckBox>(dialog, "IDC_PCRE")->click();
            Child<QCheckBox>(dialog, "IDC_BY_DIRECTORY")->click();
            Child<QComboBox>(dialog, "IDC_FIND_STRING")->setEditText(QString::fromUtf8(c.lorvane));
            Child<QPushButton>(dialog, "IDC_BEGIN")->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // Begin still accepts; only the case with a byte-level set or dot next to non-ASCII
            // text and no Perl-compatible shows kByteRegExpNote.
            QCOMPARE(m_pSandbox->m_arrMessages,
                     c.bNote ? QStringList{QString::fromUtf8(kByteRegExpNote)} : QStringList{});
        }
    }

    // Choosing a special character appends its escape as typed text, as two characters such as
    // backslash and t, after whatever the find box already holds.
    void specialCharactersAppendTheirText() {
        auto doc = NewDoc();
        CSearchCriteriaDlg dialog(*doc, m_strIni);
        auto* find = Child<QComboBox>(dialog, "IDC_FIND_STRING");
        auto* special = Child<QListWidget>(dialog, "IDC_SPECIAL_CHARS");
        find->setEditText("abc");
        // OnSpecialCharacter is called directly with the list item, in place of a mouse click on
        // the list.
        dialog.OnSpecialCharacter(special->item(3)); // "\t - H-Tab"
        QCOMPARE(find->currentText(), QStringLiteral("abc\\t"));
        dialog.OnSpecialCharacter(special->item(0)); // "\r\n - CrNL"
        QCOMPARE(find->currentText(), QStringLiteral("abc\\t\\r\\n"));
    }

    // The dialog is shown so the key events reach live widgets. Neither Escape on the dialog nor
    // Return in the find box may close it.
    void enterAndEscapeKeepTheDialogOpen() {
        auto doc = NewDoc();
        CSearchCriteriaDlg dialog(*doc, m_strIni);
        dialog.show();
        Child<QComboBox>(dialog, "IDC_FIND_STRING")->setEditText("abc");
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(Child<QComboBox>(dialog, "IDC_FIND_STRING"), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
    }

    // MaxSaveStrings of 3 caps the recent list. Trace: one, two, three; Begin "two" moves it to
    // the front, giving two, one, three. " new " enters at the front and pushes out three. "Two"
    // differs in case from "two", so it counts as new and pushes out one.
    void recentStringsAreQuotedAndReordered() {
        WritePrivateProfileStringA("Preferences", "MaxSaveStrings", "3", m_strIni);
        WritePrivateProfileStringA("Recent Search Strings", "SearchStr1", "\"one\"", m_strIni);
        WritePrivateProfileStringA("Recent Search Strings", "SearchStr2", "\"two\"", m_strIni);
        WritePrivateProfileStringA("Recent Search Strings", "SearchStr3", "\"three\"", m_strIni);
        auto begin = [this](const QString& lorvane) {
            auto doc = NewDoc();
            CSearchCriteriaDlg dialog(*doc, m_strIni);
            Child<QCheckBox>(dialog, "IDC_BY_DIRECTORY")->click();
            Child<QComboBox>(dialog, "IDC_FIND_STRING")->setEditText(lorvane);
            Child<QPushButton>(dialog, "IDC_BEGIN")->click();
            return doc->m_prefs.m_arrFindStrings;
        };
        QCOMPARE(begin("two"), (CStringArray{"two", "one", "three"}));
        QCOMPARE(begin(" new "), (CStringArray{" new ", "two", "one"}));
        QCOMPARE(begin("Two"), (CStringArray{"Two", " new ", "two"}));
        std::string all;
        ReadWholeFile(m_strIni, all);
        // Strings are saved in quotes, so the spaces around " new " survive being written to the
        // settings file.
        QVERIFY(all.find("SearchStr2=\" new \"") != std::string::npos);
        // A fresh document reads the saved list back in the same order.
        auto doc = NewDoc();
        QCOMPARE(doc->m_prefs.m_arrFindStrings, (CStringArray{"Two", " new ", "two"}));
    }

    void startDirectoryChecks_data() {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("message");
        // Rows with a message must be refused; rows without one must be accepted. The last row
        // shows that the dialog does not check whether the directory exists.
        QTest::newRow("empty") << ""
                               << "*.*"
                               << "Start directory may NOT be empty!";
        QTest::newRow("relative") << "src/app"
                                  << "*.*"
                                  << "Start directory must begin with a slash (e.g., /home)!";
        QTest::newRow("no filter") << "/tmp"
                                   << ""
                                   << "Must define a file filter!";
        QTest::newRow("home") << "~/projects"
                              << "*.c"
                              << "";
        QTest::newRow("missing directory is fine") << "/nowhere/at/all"
                                                   << "*.c"
                                                   << "";
    }
    void startDirectoryChecks() {
        QFETCH(QString, dir);
        QFETCH(QString, filter);
        QFETCH(QString, message);
        auto doc = NewDoc();
        CStartDirFilterDlg dialog(StartChoice(*doc), m_strIni);
        Child<QLineEdit>(dialog, "IDC_START_DIR")->setText(dir);
        Child<QComboBox>(dialog, "IDC_FILTER")->setEditText(filter);
        Child<QPushButton>(dialog, "IDC_START")->click();
        if (!message.isEmpty()) {
            QCOMPARE(m_pSandbox->m_arrMessages, QStringList{message});
            QCOMPARE(dialog.result(), 0);
            // A refused Start also writes no LastFilter.
            QVERIFY(GetPrivateProfileStringA("Preferences", "LastFilter", "", m_strIni).empty());
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A leading tilde is replaced by the home directory. For example, "~/projects" becomes the
        // home path followed by "/projects".
        const QString expected = dir.startsWith('~') ? QDir::homePath() + dir.mid(1) : dir;
        QCOMPARE(dialog.m_strStartDir, expected);
        // The run, not the dialog, stores the choice in the document.
        QCOMPARE(QString::fromStdString(doc->m_prefs.m_strLastPath), m_pSandbox->Path());
        // The dialog itself saves LastFilter to the settings file on an accepted Start.
        QCOMPARE(QString::fromStdString(
                     GetPrivateProfileStringA("Preferences", "LastFilter", "", m_strIni)),
                 filter);
    }

    void startDirectoryDialogOpensWithTheLastChoices() {
        auto doc = NewDoc();
        // Only entries with a bar are offered, and only the part after the bar is shown. "no bar"
        // is dropped, leaving "*.c;*.h" and "*.txt".
        doc->m_prefs.m_arrFilters = {"C|*.c;*.h", "no bar", "Text|*.txt"};
        CStartDirFilterDlg dialog(StartChoice(*doc), m_strIni);
        // With no saved choices, the dialog offers the sandbox path, the "*.*" filter and
        // sub-directories on.
        QCOMPARE(Child<QLineEdit>(dialog, "IDC_START_DIR")->text(), m_pSandbox->Path());
        QCOMPARE(Child<QComboBox>(dialog, "IDC_FILTER")->currentText(), QStringLiteral("*.*"));
        QCOMPARE(Child<QComboBox>(dialog, "IDC_FILTER")->count(), 2);
        QCOMPARE(Child<QComboBox>(dialog, "IDC_FILTER")->itemText(0), QStringLiteral("*.c;*.h"));
        QVERIFY(Child<QCheckBox>(dialog, "IDC_SUB_DIRS")->isChecked());

        // Browse starts in the typed directory; a cancelled chooser changes nothing.
        QString startedIn;
        // The hook stands in for the folder chooser. This first hook notes where the chooser
        // opened, then cancels it.
        SetDialogHook([&](QDialog& picker) {
            startedIn = static_cast<QFileDialog&>(picker).directory().absolutePath();
            return int(QDialog::Rejected);
        });
        Child<QLineEdit>(dialog, "IDC_START_DIR")->setText("/usr");
        Child<QPushButton>(dialog, "IDC_BROWSE")->click();
        QCOMPARE(startedIn, QStringLiteral("/usr"));
        QCOMPARE(Child<QLineEdit>(dialog, "IDC_START_DIR")->text(), QStringLiteral("/usr"));
        // An accepted chooser writes its chosen directory back into the start directory field.
        SetDialogHook([&](QDialog& picker) {
            static_cast<QFileDialog&>(picker).setDirectory(m_pSandbox->Path());
            static_cast<QFileDialog&>(picker).selectFile(m_pSandbox->Path());
            return int(QDialog::Accepted);
        });
        Child<QPushButton>(dialog, "IDC_BROWSE")->click();
        QCOMPARE(Child<QLineEdit>(dialog, "IDC_START_DIR")->text(), m_pSandbox->Path());
    }

    void wholeDirectorySearchFromFileNew() {
        const QString tree = m_pSandbox->Path() + "/tree";
        WriteTestFile(tree + "/a.txt", "one needle\nnone\n");
        // CRLF line ends are used so the listing can show the hit line without its carriage
        // return.
        WriteTestFile(tree + "/sub/b.txt", "x\r\nneedle & thread\r\n");
        WriteTestFile(tree + "/sub/c.txt", "nothing\n");
        // AnswerSearchDialogs sets a hook that answers both the criteria dialog and the start
        // directory dialog for the app started next.
        AnswerSearchDialogs("needle", tree, "*.txt");
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        CLorvaneDocument* document = frame->Docs().Document(0);
        QTRY_VERIFY(document->Doc().m_bStarted && !document->IsBusy());
        const QStringList listing = Listing(*document);
        // mid(5) skips the lines before the first file block. Files with no match are listed at
        // the end, numbered, after the hit blocks.
        QCOMPARE(listing.mid(5),
                 (QStringList{"     File --- " + tree + "/a.txt", "00001  one needle", " ",
                              "     File --- " + tree + "/sub/b.txt", "00002  needle & thread", " ",
                              " ", "Didn't find a match or had a problem with the following files:",
                              "     1) --- " + tree + "/sub/c.txt ... No match Found!", " "}));
        auto* view = qobject_cast<CChildFrame*>(frame->MdiArea()->subWindowList().first())->View();
        QCOMPARE(view->Model()->rowCount(), listing.size());
        // The model has one row per listing line, so row 9 is mid(5)'s element 4: the hit line of
        // sub/b.txt.
        QCOMPARE(view->Model()->index(9).data().toString(),
                 QStringLiteral("00002  needle & thread"));
        QCOMPARE(view->List()->currentIndex().row(), 0);
        QCOMPARE(frame->StatusPane(0)->text(), QStringLiteral("Ready"));
        // After the run, the start directory chosen in the dialog is saved as LastPath.
        QCOMPARE(QString::fromStdString(
                     GetPrivateProfileStringA("Preferences", "LastPath", "", m_strIni)),
                 tree);
        QVERIFY(!document->Doc().IsSearching());
        // Status panes are refreshed from the current window before they are read.
        frame->UpdateCommands();
        // The whole listing fits in one Display Frame, so both counts are equal and Next Frame is
        // greyed.
        QCOMPARE(frame->StatusPane(1)->text(), QStringLiteral("%1/%1 Lines").arg(listing.size()));
        QCOMPARE(frame->StatusPane(2)->text(), QStringLiteral("Display Frame 1 of 1"));
        QVERIFY(!frame->Action(ID_NEXT_FRAME)->isEnabled());
        // A window whose search has ended may be closed.
        QVERIFY(frame->MdiArea()->subWindowList().first()->close());
    }

    // "List files without a match" off in the settings file: the window
    // lists the same hits, no "No match Found!" line, the other failures
    // numbered 1..n, and the status bar counts the hits.
    void aSearchWithoutListingMisses() {
        // Written before the app starts, so the first search reads ListMisses as off.
        WritePrivateProfileStringA("Preferences", "ListMisses", "0", m_strIni);
        const QString tree = m_pSandbox->Path() + "/tree";
        WriteTestFile(tree + "/a.txt", "none\n");
        WriteTestFile(tree + "/b.txt", "one needle\nnone\nneedle two\n");
        // The .exe file is listed as "Couldn't Search file" even though it holds a match.
        WriteTestFile(tree + "/c.exe", "needle\n");
        WriteTestFile(tree + "/d.txt", "none\n");
        // The explicit length keeps the trailing NUL byte, which makes the file "NOT a text file"
        // in the listing.
        WriteTestFile(tree + "/e.txt", QByteArray("needle\0", 7));
        WriteTestFile(tree + "/f.txt", "needle\n");
        AnswerSearchDialogs("needle", tree);
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        CLorvaneDocument* document = frame->Docs().Document(0);
        QTRY_VERIFY(document->Doc().m_bStarted && !document->IsBusy());
        const QStringList listing = Listing(*document);
        QCOMPARE(listing.mid(5),
                 (QStringList{"     File --- " + tree + "/b.txt", "00001  one needle",
                              "00003  needle two", " ", "     File --- " + tree + "/f.txt",
                              "00001  needle", " ", " ",
                              "Didn't find a match or had a problem with the following files:",
                              "     1) --- " + tree + "/c.exe ... Couldn't Search file",
                              "     2) --- " + tree + "/e.txt ... Is NOT a text file!", " "}));
        auto* view = qobject_cast<CChildFrame*>(frame->MdiArea()->subWindowList().first())->View();
        QCOMPARE(view->Model()->rowCount(), listing.size());
        // The hit count is 3 because b.txt has 2 hit lines and f.txt has 1, across 2 files.
        QCOMPARE(frame->StatusPane(0)->text(), QStringLiteral("Ready: 3 hit lines in 2 files"));
    }

    // The start directory dialog of a new window's search starts with the
    // last path and filter; cancelling it ends the search with its line and
    // leaves the remembered path alone.
    void cancelledStartDirectoryDialogKeepsTheLastPath() {
        // Seeded before the app starts, so the start directory dialog opens with these values.
        WritePrivateProfileStringA("Preferences", "LastPath", "/srv/data", m_strIni);
        WritePrivateProfileStringA("Preferences", "LastFilter", "*.c", m_strIni);
        QString offeredDir;
        QString offeredFilter;
        // AnswerCriteriaDialog's result is returned whenever it is non-negative. Otherwise the
        // dialog is taken as the start directory dialog, read, and cancelled.
        SetDialogHook([&](QDialog& dialog) {
            const int result = AnswerCriteriaDialog(dialog, "needle");
            if (result >= 0)
                return result;
            offeredDir = Child<QLineEdit>(dialog, "IDC_START_DIR")->text();
            offeredFilter = Child<QComboBox>(dialog, "IDC_FILTER")->currentText();
            return int(QDialog::Rejected);
        });
        CLorvaneApp app;
        CLorvaneDocument* document = StartAndSearch(app);
        QVERIFY(document);
        QCOMPARE(offeredDir, QStringLiteral("/srv/data"));
        QCOMPARE(offeredFilter, QStringLiteral("*.c"));
        // A cancelled start directory dialog ends the listing with this line and no search.
        QCOMPARE(Listing(*document).last(),
                 QStringLiteral("Customer Canceled!!  No Directories Searched"));
        QCOMPARE(GetPrivateProfileStringA("Preferences", "LastPath", "", m_strIni),
                 std::string("/srv/data"));
    }

    // What a user is told at the end of a search that was cut short or
    // could not start: a message box, not only a line at the listing's end.
    void searchesThatCouldNotGoOnSayWhy_data() {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing start directory")
            << "/missing"
            << "Couldn't Search this directory:\n%1/missing\nNo such file or directory";
        // Every one of the 130000 lines is a hit, so the listing would pass 128,000 lines, and the
        // search stops with the message shown.
        QTest::newRow("line limit") << "/many"
                                    << "The listing reached 128,000 lines: the search stopped "
                                       "before the end of the file list.";
    }
    void searchesThatCouldNotGoOnSayWhy() {
        QFETCH(QString, dir);
        QFETCH(QString, message);
        const QString root = m_pSandbox->Path();
        // The large file is written for both rows; the missing-directory row searches "/missing",
        // which never reaches it.
        WriteTestFile(root + "/many/a.txt", QByteArray("x\n").repeated(130000));
        AnswerSearchDialogs("x", root + dir);
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CLorvaneDocument* document = app.MainFrame()->Docs().Document(0);
        // A 130000-line file takes longer than the default wait, so the timeout is raised to 60
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(document->Doc().m_bStarted && !document->IsBusy(), 60000);
        QCOMPARE(m_pSandbox->m_arrMessages, QStringList{message.arg(root)});
    }

    void doubleClickAbortsARunningSearch() {
        // The run must let the clicks through at a pump that comes soon.
        CRunPacer::SetIntervalMs(0);
        // The guard restores the 40 ms pace even when a failed check returns early from the test.
        auto restore = qScopeGuard([] { CRunPacer::SetIntervalMs(40); });
        const QString tree = m_pSandbox->Path() + "/many";
        // 40 files of 400 hit lines would give 16000 listing lines. The check at the end proves
        // the abort came first.
        for (int i = 0; i < 40; ++i)
            WriteTestFile(QStringLiteral("%1/f%2.txt").arg(tree).arg(i, 3, 10, QLatin1Char('0')),
                          QByteArray("needle\n").repeated(400));
        QTimer clicker;
        CLorvaneDocument* document = nullptr;
        CLorvaneView* view = nullptr;
        bool bRefusedWhileRunning = false;
        // The timer fires repeatedly until the running search has at least 8 rows, so row 6 exists
        // to be double-clicked. It then clicks once and stops.
        connect(&clicker, &QTimer::timeout, [&] {
            if (document == nullptr || !document->Doc().IsSearching() ||
                view->Model()->rowCount() < 8)
                return;
            // Closing is refused while the search runs; a double-click aborts it.
            bRefusedWhileRunning = !view->parentWidget()->close();
            const QRect rect = view->List()->visualRect(view->Model()->index(6));
            // A user's double-click: press, release, then the second press
            // that the window system reports as a double-click.
            QWidget* viewport = view->List()->viewport();
            QTest::mousePress(viewport, Qt::LeftButton, {}, rect.center());
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, rect.center());
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, rect.center());
            // Stopping here keeps the clicks to one double-click, which the count at the end
            // checks.
            clicker.stop();
        });
        SetDialogHook([&](QDialog& dialog) {
            const int result = AnswerCriteriaDialog(dialog, "needle");
            if (result >= 0) {
                // The clicker starts only once the criteria dialog is answered, so it never fires
                // before a search exists.
                clicker.start(0);
                return result;
            }
            return AnswerStartDirDialog(dialog, tree, "*.*");
        });
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        document = app.MainFrame()->Docs().Document(0);
        view =
            qobject_cast<CChildFrame*>(app.MainFrame()->MdiArea()->subWindowList().first())->View();
        int nDoubleClicks = 0;
        // Counts the list's doubleClicked signals, so the test can confirm the clicks produced
        // exactly one.
        connect(view->List(), &QListView::doubleClicked, [&] { ++nDoubleClicks; });
        QTRY_VERIFY(document->Doc().m_bStarted && !document->IsBusy());
        QCOMPARE(nDoubleClicks, 1);
        QVERIFY(bRefusedWhileRunning);
        QCOMPARE(Listing(*document).last(),
                 QStringLiteral("     *** Find Operation Aborted by customer! ***"));
        QVERIFY(Listing(*document).size() < 40 * 400);
        // The first recorded message begins with "Currently processing files.", the message seen
        // at the double-click during the run.
        QVERIFY(!m_pSandbox->m_arrMessages.isEmpty());
        QVERIFY(m_pSandbox->m_arrMessages[0].startsWith("Currently processing files."));
        // After the abort, the window may close.
        QVERIFY(view->parentWidget()->close());
    }

    void pagesThroughAListingOfSeventyThousandLines() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        // Closes the windows opened by the start, so the next document's window is the only one.
        frame->Action(ID_CLOSE_ALL)->trigger();
        // A document whose listing is already there: its window shows frame 1.
        CLorvaneDocument* document = nullptr;
        {
            QSignalBlocker block(frame);
            document = frame->Docs().NewDocument();
        }
        CLorvaneDoc& doc = document->Doc();
        // 70000 lines at 32000 per frame give frames of 32000, 32000 and 6000 lines.
        for (int i = 0; i < 70000; ++i)
            doc.m_listing.Append(std::to_string(i));
        doc.m_bStarted = true;
        auto* view = document->Frames().first()->View();
        QTRY_VERIFY(view->Pager().m_bFrameBuilt);
        CListingModel* model = view->Model();
        // The tester checks the model's consistency as frames switch. Any fault it finds is
        // reported as a test failure.
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(view->Pager().m_nFrameCount, 3);
        QCOMPARE(model->rowCount(), 32000);
        QVERIFY(!view->Pager().CanPrevFrame());

        view->Pager().OnNextFrame();
        QCOMPARE(model->rowCount(), 32000);
        QCOMPARE(model->index(0).data().toString(), QStringLiteral("32000"));
        QCOMPARE(view->List()->currentIndex().row(), 0);
        view->Pager().OnNextFrame();
        QCOMPARE(model->rowCount(), 6000);
        QCOMPARE(model->index(5999).data().toString(), QStringLiteral("69999"));
        QVERIFY(!view->Pager().CanNextFrame());
        QCOMPARE(frame->StatusPane(1)->text(), QStringLiteral("6000/70000 Lines"));
        QCOMPARE(frame->StatusPane(2)->text(), QStringLiteral("Display Frame 3 of 3"));
        // Stepping back from frame 3 selects frame 2's last row, 31999.
        view->Pager().OnPrevFrame();
        QCOMPARE(view->Pager().m_nCurrentFrame, 2);
        QCOMPARE(view->List()->currentIndex().row(), 31999);

        struct SPage {
            QString typed;
            int nFrame;
        };
        // Typed pages are kept within 1..3: "0" and "-1" go to frame 1, "99" to frame 3. Each jump
        // selects row 0.
        for (SPage page : {SPage{"0", 1}, SPage{"-1", 1}, SPage{"99", 3}, SPage{"2", 2}}) {
            SetDialogHook([&](QDialog& dialog) {
                Child<QLineEdit>(dialog, "IDC_PAGE")->setText(page.typed);
                // OnOk is called directly to submit the typed page, as the OK button would.
                static_cast<CGoToPageDlg&>(dialog).OnOk();
                return dialog.result();
            });
            view->Pager().OnGoToFrame();
            QCOMPARE(view->Pager().m_nCurrentFrame, page.nFrame);
            QCOMPARE(view->List()->currentIndex().row(), 0);
        }
        SetDialogHook([&](QDialog& dialog) {
            // A page that is not a number gives one message and leaves the current frame at 2,
            // where the loop ended.
            Child<QLineEdit>(dialog, "IDC_PAGE")->setText("two");
            static_cast<CGoToPageDlg&>(dialog).OnOk();
            return dialog.result();
        });
        view->Pager().OnGoToFrame();
        QCOMPARE(m_pSandbox->m_arrMessages, QStringList{"Please enter an integer."});
        QCOMPARE(view->Pager().m_nCurrentFrame, 2);
    }

    void closingDuringAFrameBuildStopsIt() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        CLorvaneDocument* document = frame->Docs().Document(0);
        CLorvaneDoc& doc = document->Doc();
        // The 40000 lines are appended after the search ended, so the window's listing spans two
        // frames.
        QTRY_VERIFY(doc.m_bStarted); // its criteria dialog was cancelled
        for (int i = 0; i < 40000; ++i)
            doc.m_listing.Append("line");
        auto* view = document->Frames().first()->View();
        // The frame count is set to 2 so Next Frame builds frame 2 from the appended lines.
        view->Pager().m_nFrameCount = 2;
        bool bClosed = false;
        // A zero-delay timer runs only when events are processed, so the close is tried while
        // OnNextFrame is building the frame.
        QTimer::singleShot(0, [&] { bClosed = document->Frames().first()->close(); });
        // The QPointer becomes null once the view is deleted, which shows the close was carried
        // out.
        QPointer<CLorvaneView> watch(view);
        view->Pager().OnNextFrame();
        QVERIFY(!bClosed); // refused at once, carried out after the build
        QTRY_VERIFY(watch.isNull());
        // The document goes with its only window, leaving no documents open.
        QCOMPARE(frame->Docs().Count(), 0);
    }
};

REGISTER_UI_TEST(CSearchTest);

#include "SearchTest.moc"
