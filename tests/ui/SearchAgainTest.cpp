// File > Search Again: a new window whose criteria dialog, and in directory
// mode its start directory dialog, start with the active window's search;
// Begin then runs that search again.
#include "UiTests.h"

#include "platform/ProfileFile.h"
#include "res/resource.h"
#include "search/LineStore.h"
#include "ui/ChildFrame.h"
#include "ui/DocManager.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"
#include "ui/SearchAgain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

QStringList Listing(CLorvaneDocument& document) {
    QStringList lines;
    const CLineStore& store = document.Doc().m_listing.Lines();
    for (std::size_t i = 0; i < store.Count(); ++i)
        lines.append(QString::fromStdString(std::string(store.Line(i))));
    return lines;
}

QString Box(QDialog& dialog, const char* name) {
    const auto* box = Child<QCheckBox>(dialog, name);
    return QStringLiteral("%1 %2%3").arg(QString::fromLatin1(name), box->isChecked() ? "on" : "off",
                                         box->isEnabled() ? "" : " (greyed)");
}

QString Button(QDialog& dialog, const char* name) {
    return QStringLiteral("%1 %2").arg(
        QString::fromLatin1(name), Child<QPushButton>(dialog, name)->isEnabled() ? "on" : "off");
}

// What the criteria dialog shows: the Lorvane, every box and whether it may
// be clicked, the two buttons that depend on the mode, and the file count.
QStringList CriteriaShown(QDialog& dialog) {
    QStringList shown{Child<QComboBox>(dialog, "IDC_FIND_STRING")->currentText()};
    for (const char* box : {"IDC_WHOLE_WORD", "IDC_MATCH_CASE", "IDC_WILD_CARDS", "IDC_REG_EXP",
                            "IDC_UNIX_FILE", "IDC_VIA_FILE_DIALOG", "IDC_BY_DIRECTORY"})
        shown.append(Box(dialog, box));
    shown.append(Button(dialog, "IDC_SELECT_FILES"));
    shown.append(Button(dialog, "IDC_BEGIN"));
    shown.append(Child<QLabel>(dialog, "IDC_FILE_COUNT")->text());
    return shown;
}

QStringList SpecialCharacters(QDialog& dialog) {
    QStringList items;
    const auto* list = Child<QListWidget>(dialog, "IDC_SPECIAL_CHARS");
    for (int row = 0; row < list->count(); ++row)
        items.append(list->item(row)->text());
    return items;
}

// What the start directory dialog shows.
QStringList StartDirShown(QDialog& dialog) {
    return {Child<QLineEdit>(dialog, "IDC_START_DIR")->text(),
            Child<QComboBox>(dialog, "IDC_FILTER")->currentText(),
            Child<QComboBox>(dialog, "IDC_EXCLUDE")->currentText(),
            Box(dialog, "IDC_SUB_DIRS"),
            Box(dialog, "IDC_GIT_IGNORE"),
            Box(dialog, "IDC_HIDDEN")};
}

} // namespace

class CSearchAgainTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;
    std::unique_ptr<CLorvaneApp> m_pApp;
    QString m_strTree;

    CMainFrame* Frame() const { return m_pApp->MainFrame(); }
    // Starts the program; its first window runs a search with the dialogs
    // answered by the hook set before. Returns that window's document.
    CLorvaneDocument* StartFirstSearch() {
        m_pApp = std::make_unique<CLorvaneApp>();
        if (!m_pApp->InitInstance({}))
            qFatal("the program did not start");
        return WaitForSearch(0);
    }
    CLorvaneDocument* WaitForSearch(int nDocument) {
        CLorvaneDocument* document = Frame()->Docs().Document(nDocument);
        if (!QTest::qWaitFor([&] { return document->Doc().m_bStarted && !document->IsBusy(); }))
            qFatal("the search did not end");
        return document;
    }
    // File > Search Again on the active window, as the menu or Ctrl+R gives
    // it; returns the new window's document once its search has ended.
    CLorvaneDocument* SearchAgainFromTheMenu() {
        Frame()->UpdateCommands();
        QAction* action = Frame()->Action(ID_FILE_SEARCH_AGAIN);
        if (!action->isEnabled())
            qFatal("Search Again is greyed");
        const int nBefore = Frame()->Docs().Count();
        action->trigger();
        if (Frame()->Docs().Count() != nBefore + 1)
            qFatal("no new window");
        return WaitForSearch(nBefore);
    }
    // The settings file offers other last choices than the search repeated.
    void WriteOtherLastChoices() {
        const std::string ini = m_pSandbox->Ini();
        const std::vector<SProfileEdit> edits{
            {"Preferences", "LastPath", "/elsewhere"}, {"Preferences", "LastFilter", "*.zzz"},
            {"Preferences", "LastExclude", "other"},   {"Preferences", "SkipGitIgnored", "0"},
            {"Preferences", "SearchHidden", "0"},      {"Preferences", "Select Files", "1"}};
        WritePrivateProfileStrings(ini, edits);
    }

  private slots:
    void init() {
        m_pSandbox = std::make_unique<CUiSandbox>();
        m_strTree = m_pSandbox->Path() + "/tree";
        WriteTestFile(m_strTree + "/a.c", "x needle\nNEEDLE\n");
        WriteTestFile(m_strTree + "/b.txt", "nedle\n");
        WriteTestFile(m_strTree + "/c.log", "needle\n");
        WriteTestFile(m_strTree + "/skip/d.c", "needle\n");
        WriteTestFile(m_strTree + "/sub/e.c", "needle\n");
        WriteTestFile(m_strTree + "/.hidden/f.c", "needle\n");
    }
    void cleanup() {
        m_pApp.reset();
        m_pSandbox.reset();
    }

    // A directory search with a regular expression, Match Case and Unix
    // File Type, a filter, exclusions, both check boxes on and
    // sub-directories off; the settings file meanwhile offers other choices.
    void directorySearchStartsFromTheRepeatedCriteria() {
        SetDialogHook([this](QDialog& dialog) {
            if (dialog.objectName() == QStringLiteral("IDD_SEARCH_CRITERIA")) {
                Child<QComboBox>(dialog, "IDC_FIND_STRING")->setEditText("ne+dle");
                Child<QCheckBox>(dialog, "IDC_REG_EXP")->click();
                Child<QCheckBox>(dialog, "IDC_UNIX_FILE")->click();
                Child<QCheckBox>(dialog, "IDC_MATCH_CASE")->click();
                Child<QCheckBox>(dialog, "IDC_BY_DIRECTORY")->click();
                Child<QPushButton>(dialog, "IDC_BEGIN")->click();
                return dialog.result();
            }
            Child<QCheckBox>(dialog, "IDC_SUB_DIRS")->setChecked(false);
            return AnswerStartDirDialog(
                dialog, SStartDirAnswer{m_strTree, "*.c;*.txt", "skip", true, true});
        });
        CLorvaneDocument* first = StartFirstSearch();
        const QStringList firstListing = Listing(*first);
        QCOMPARE(firstListing.mid(6, 4),
                 (QStringList{"     File --- " + m_strTree + "/a.c", "00001  x needle", " ",
                              "     File --- " + m_strTree + "/b.txt"}));
        WriteOtherLastChoices();

        QStringList criteriaShown;
        QStringList special;
        QStringList startShown;
        SetDialogHook([&](QDialog& dialog) {
            if (dialog.objectName() == QStringLiteral("IDD_SEARCH_CRITERIA")) {
                criteriaShown = CriteriaShown(dialog);
                special = SpecialCharacters(dialog);
                Child<QPushButton>(dialog, "IDC_BEGIN")->click();
            } else {
                startShown = StartDirShown(dialog);
                Child<QPushButton>(dialog, "IDC_START")->click();
            }
            return dialog.result();
        });
        CLorvaneDocument* again = SearchAgainFromTheMenu();
        QCOMPARE(
            criteriaShown,
            (QStringList{"ne+dle", "IDC_WHOLE_WORD off (greyed)", "IDC_MATCH_CASE on",
                         "IDC_WILD_CARDS off", "IDC_REG_EXP on", "IDC_UNIX_FILE on",
                         "IDC_VIA_FILE_DIALOG off", "IDC_BY_DIRECTORY on", "IDC_SELECT_FILES off",
                         "IDC_BEGIN on", "0 files on the Search File list!"}));
        // The regular expression's special characters are offered, as when
        // the box is clicked.
        QVERIFY(special.contains("* - 0 or more occurances"));
        QVERIFY(!special.contains("? - any character"));
        QCOMPARE(startShown, (QStringList{m_strTree, "*.c;*.txt", "skip", "IDC_SUB_DIRS off",
                                          "IDC_GIT_IGNORE on", "IDC_HIDDEN on"}));
        // Begun as it was offered, it is the same search.
        QCOMPARE(Listing(*again), firstListing);
        QCOMPARE(again->Title(), QStringLiteral("Lorvane2"));
    }

    // A search of hand-picked files with wild cards and Match Case: the new
    // window offers the same files, so Begin may be pressed at once.
    void searchFileListSearchStartsWithTheSameFiles() {
        SetDialogHook([this](QDialog& dialog) {
            if (dialog.objectName() != QStringLiteral("IDD_SEARCH_CRITERIA"))
                return int(QDialog::Rejected);
            // What the Select Files dialog leaves in the document.
            Frame()->Docs().Document(0)->Doc().m_criteria.m_arrSearchFiles = {
                (m_strTree + "/a.c").toStdString(), (m_strTree + "/c.log").toStdString()};
            Child<QComboBox>(dialog, "IDC_FIND_STRING")->setEditText("N??DLE");
            Child<QCheckBox>(dialog, "IDC_WILD_CARDS")->click();
            Child<QCheckBox>(dialog, "IDC_MATCH_CASE")->click();
            Child<QCheckBox>(dialog, "IDC_VIA_FILE_DIALOG")->click();
            Child<QPushButton>(dialog, "IDC_BEGIN")->click();
            return dialog.result();
        });
        CLorvaneDocument* first = StartFirstSearch();
        const QStringList firstListing = Listing(*first);
        QCOMPARE(firstListing.mid(6, 3),
                 (QStringList{"     File --- " + m_strTree + "/a.c", "00002  NEEDLE", " "}));
        WriteOtherLastChoices();

        QStringList criteriaShown;
        QStringList special;
        SetDialogHook([&](QDialog& dialog) {
            if (dialog.objectName() != QStringLiteral("IDD_SEARCH_CRITERIA"))
                return int(QDialog::Rejected);
            criteriaShown = CriteriaShown(dialog);
            special = SpecialCharacters(dialog);
            Child<QPushButton>(dialog, "IDC_BEGIN")->click();
            return dialog.result();
        });
        CLorvaneDocument* again = SearchAgainFromTheMenu();
        QCOMPARE(
            criteriaShown,
            (QStringList{"N??DLE", "IDC_WHOLE_WORD off (greyed)", "IDC_MATCH_CASE on",
                         "IDC_WILD_CARDS on", "IDC_REG_EXP off", "IDC_UNIX_FILE off (greyed)",
                         "IDC_VIA_FILE_DIALOG on", "IDC_BY_DIRECTORY off", "IDC_SELECT_FILES on",
                         "IDC_BEGIN on", "2 files on the Search File list!"}));
        QVERIFY(special.contains("? - any character"));
        QVERIFY(!special.contains("* - 0 or more occurances"));
        QCOMPARE(Listing(*again), firstListing);
    }

    // Search Again is offered once a search has ended, not for a window
    // that never searched, a search still running, or a listing read from
    // a file; it sits under File > New with Ctrl+R.
    void searchAgainIsOfferedOnceASearchHasEnded() {
        AnswerSearchDialogs("needle", m_strTree);
        CLorvaneDocument* first = StartFirstSearch();
        const QStringList before = Listing(*first);
        CLorvaneView* view = first->Frames().first()->View();
        QVERIFY(CanSearchAgain(view));
        FakeSearching(first->Doc(), true);
        QVERIFY(!CanSearchAgain(view));
        FakeSearching(first->Doc(), false);
        QVERIFY(!CanSearchAgain(nullptr));

        QAction* action = Frame()->Action(ID_FILE_SEARCH_AGAIN);
        QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
        QCOMPARE(action->text(), QStringLiteral("&Search Again"));
        const QList<QAction*> file = Frame()->menuBar()->actions().first()->menu()->actions();
        QCOMPARE(file.indexOf(action), file.indexOf(Frame()->Action(ID_FILE_NEW)) + 1);

        // Cancelled, the new window stays empty as a cancelled new search
        // does; it has nothing to search again.
        SetDialogHook([](QDialog&) { return int(QDialog::Rejected); });
        CLorvaneDocument* cancelled = SearchAgain(Frame()->Docs(), *view);
        QTRY_VERIFY(cancelled->Doc().m_bStarted && !cancelled->IsBusy());
        QCOMPARE(cancelled->Doc().m_listing.LineCount(), 0);
        QVERIFY(!CanSearchAgain(cancelled->Frames().first()->View()));
        QCOMPARE(Listing(*first), before);

        // A listing read from a file has no Lorvane to search for.
        CLorvaneDocument* read = Frame()->Docs().NewDocument();
        for (const char* line : {"h", "h", "h", "h", " ", "     File --- /x", "00001  x"})
            read->Doc().m_listing.Append(line);
        read->Doc().m_bStarted = true;
        CLorvaneView* readView = read->Frames().first()->View();
        QTRY_VERIFY(readView->Pager().m_bFrameBuilt);
        QVERIFY(!CanSearchAgain(readView));
    }
};

REGISTER_UI_TEST(CSearchAgainTest);

#include "SearchAgainTest.moc"
