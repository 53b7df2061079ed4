// What a directory search leaves out, as the desktop asks for it: the start
// directory dialog's exclusions, their history and its two check boxes
// ("Skip files Git ignores", "Search hidden folders"); what the dialog offers
// from the settings file, what Start writes there, and what a search hands to
// its run and remembers for the next one.
#include "UiTests.h"

#include "platform/ProfileFile.h"
#include "search/LineStore.h"
#include "search/Preferences.h"
#include "ui/DocManager.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/MainFrame.h"
#include "ui/StartDirFilterDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QStringList ToQt(const std::vector<std::string>& list) {
    QStringList result;
    for (const std::string& entry : list)
        result.append(QString::fromStdString(entry));
    return result;
}

// The files a listing searched and found the Lorvane in, by their "File ---"
// lines.
QStringList ListedFiles(CLorvaneDocument& document) {
    QStringList files;
    const CLineStore& store = document.Doc().m_listing.Lines();
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const QString line = QString::fromStdString(std::string(store.Line(i)));
        if (line.startsWith(QStringLiteral("     File --- ")))
            files.append(line.mid(14));
    }
    return files;
}

QStringList ComboItems(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

class CExclusionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;
    std::string m_strIni;

    std::string Setting(const char* section, const std::string& key) const {
        return GetPrivateProfileStringA(section, key, "(none)", m_strIni);
    }

    void WriteHistory(const QStringList& history) {
        for (qsizetype i = 0; i < history.size(); ++i)
            WritePrivateProfileStringA("Recent Exclusions", "Exclude" + std::to_string(i + 1),
                                       history[i].toStdString(), m_strIni);
    }

    // A tree where each kind of exclusion leaves out something that holds
    // the Lorvane "needle": two files by a wild card (one in a sub-folder),
    // two folders by name, and a hidden folder that is searched only when
    // asked for.
    QString MakeTree() {
        const QString tree = m_pSandbox->Path() + "/tree";
        for (const char* file : {"/a.txt", "/b.min.js", "/lib/c.min.js", "/lib/d.js",
                                 "/node_modules/pkg/m.txt", "/vendor/v.txt", "/.hidden/h.txt"})
            WriteTestFile(tree + file, "a needle\n");
        return tree;
    }

    // Runs the search of a new window with the start directory dialog
    // answered by `answer`; returns the window's document once it is done.
    CLorvaneDocument* Search(CLorvaneApp& app, const SStartDirAnswer& answer) {
        AnswerSearchDialogs("needle", answer);
        if (!app.InitInstance({}))
            qFatal("the program did not start");
        CLorvaneDocument* document = app.MainFrame()->Docs().Document(0);
        if (!QTest::qWaitFor([&] { return document->Doc().m_bStarted && !document->IsBusy(); }))
            qFatal("the search did not end");
        return document;
    }

  private slots:
    void init() {
        m_pSandbox = std::make_unique<CUiSandbox>();
        m_strIni = m_pSandbox->Ini();
    }
    void cleanup() { m_pSandbox.reset(); }

    // A new window's search offers the exclusions, their history and the
    // two check boxes as the settings file remembers them.
    void startDirectoryDialogOffersTheRememberedExclusions_data() {
        QTest::addColumn<QString>("lastExclude"); // "(none)": not in the file
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("gitIgnore"); // the value in the file, "(none)": not there
        QTest::addColumn<QString>("hidden");
        QTest::newRow("nothing remembered") << "(none)" << QStringList{} << "(none)"
                                            << "(none)";
        QTest::newRow("all remembered")
            << "build/;*.log" << QStringList{"build/;*.log", "node_modules", "docs/old/*"} << "1"
            << "1";
        QTest::newRow("only Git's rules") << "" << QStringList{"*.tmp"} << "1"
                                          << "0";
        QTest::newRow("only hidden folders") << "*.bak" << QStringList{} << "0"
                                             << "1";
    }
    void startDirectoryDialogOffersTheRememberedExclusions() {
        QFETCH(QString, lastExclude);
        QFETCH(QStringList, history);
        QFETCH(QString, gitIgnore);
        QFETCH(QString, hidden);
        const QString none = QStringLiteral("(none)");
        if (lastExclude != none)
            WritePrivateProfileStringA("Preferences", "LastExclude", lastExclude.toStdString(),
                                       m_strIni);
        WriteHistory(history);
        if (gitIgnore != none)
            WritePrivateProfileStringA("Preferences", "SkipGitIgnored", gitIgnore.toStdString(),
                                       m_strIni);
        if (hidden != none)
            WritePrivateProfileStringA("Preferences", "SearchHidden", hidden.toStdString(),
                                       m_strIni);
        bool bOffered = false;
        bool bEditable = false;
        QString offered;
        QStringList offeredItems;
        bool bGitIgnoreTicked = false;
        bool bHiddenTicked = false;
        SetDialogHook([&](QDialog& dialog) {
            const int result = AnswerCriteriaDialog(dialog, "needle");
            if (result >= 0)
                return result;
            if (dialog.objectName() == QStringLiteral("IDD_START_DIR_FILTER")) {
                bOffered = true;
                auto* exclude = Child<QComboBox>(dialog, "IDC_EXCLUDE");
                bEditable = exclude->isEditable();
                offered = exclude->currentText();
                offeredItems = ComboItems(exclude);
                bGitIgnoreTicked = Child<QCheckBox>(dialog, "IDC_GIT_IGNORE")->isChecked();
                bHiddenTicked = Child<QCheckBox>(dialog, "IDC_HIDDEN")->isChecked();
            }
            return int(QDialog::Rejected);
        });
        CLorvaneApp app;
        CLorvaneDocument* document = StartAndSearch(app);
        QVERIFY(document);
        QVERIFY(bOffered);
        QVERIFY(bEditable);
        QCOMPARE(offered, lastExclude == none ? QString() : lastExclude);
        QCOMPARE(offeredItems, history);
        QCOMPARE(bGitIgnoreTicked, gitIgnore == "1");
        QCOMPARE(bHiddenTicked, hidden == "1");
        // A cancelled dialog changes none of it.
        QCOMPARE(QString::fromStdString(Setting("Preferences", "LastExclude")), lastExclude);
        QCOMPARE(QString::fromStdString(Setting("Preferences", "SkipGitIgnored")), gitIgnore);
        QCOMPARE(QString::fromStdString(Setting("Preferences", "SearchHidden")), hidden);
        QCOMPARE(ToQt(m_pSandbox->NewDoc()->m_prefs.m_arrExcludeHistory), history);
    }

    // Start writes the exclusions, the two check boxes and the history: the
    // list used goes to the front, once, and the history keeps the newest
    // ten; an empty list is written as the last one but never joins the
    // history.
    void startWritesTheExclusionsAndTheirHistory_data() {
        QTest::addColumn<QStringList>("history"); // in the file before
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("gitIgnore");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QStringList>("expected"); // the history after
        QStringList ten;
        for (int i = 1; i <= kMaxExcludeHistory; ++i)
            ten.append(QStringLiteral("e%1").arg(i));
        QTest::newRow("a new list goes first")
            << QStringList{"*.log", "build/"} << "node_modules;*.min.js" << true << false
            << QStringList{"node_modules;*.min.js", "*.log", "build/"};
        QTest::newRow("a list used again moves to the front")
            << QStringList{"a", "b", "c"} << "c" << false << true << QStringList{"c", "a", "b"};
        QTest::newRow("duplicates go") << QStringList{"a", "b", "a", "c", "b"} << "b" << true
                                       << true << QStringList{"b", "a", "c"};
        QTest::newRow("the oldest of ten drops out")
            << ten << "new" << false << false << QStringList{"new"} + ten.mid(0, 9);
        QTest::newRow("the last of ten used again")
            << ten << "e10" << false << false << QStringList{"e10"} + ten.mid(0, 9);
        QTest::newRow("an empty list is not added")
            << QStringList{"a", "b"} << "" << true << false << QStringList{"a", "b"};
        QTest::newRow("no history, no list")
            << QStringList{} << "" << false << false << QStringList{};
    }
    void startWritesTheExclusionsAndTheirHistory() {
        QFETCH(QStringList, history);
        QFETCH(QString, typed);
        QFETCH(bool, gitIgnore);
        QFETCH(bool, hidden);
        QFETCH(QStringList, expected);
        WriteHistory(history);
        WritePrivateProfileStringA("Preferences", "LastExclude", "old", m_strIni);
        auto doc = m_pSandbox->NewDoc();
        CStartDirFilterDlg dialog(StartChoice(*doc), m_strIni);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* exclude = Child<QComboBox>(dialog, "IDC_EXCLUDE");
        exclude->setFocus(Qt::TabFocusReason);
        exclude->lineEdit()->clear();
        QTest::keyClicks(exclude->lineEdit(), typed);
        if (gitIgnore)
            Child<QCheckBox>(dialog, "IDC_GIT_IGNORE")->click();
        if (hidden)
            Child<QCheckBox>(dialog, "IDC_HIDDEN")->click();
        QTest::mouseClick(Child<QPushButton>(dialog, "IDC_START"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());

        QCOMPARE(dialog.m_strExclude, typed);
        QCOMPARE(dialog.m_bGitIgnore, gitIgnore);
        QCOMPARE(dialog.m_bHidden, hidden);
        QCOMPARE(ToQt(dialog.m_arrExcludeHistory), expected);
        QCOMPARE(QString::fromStdString(Setting("Preferences", "LastExclude")), typed);
        QCOMPARE(Setting("Preferences", "SkipGitIgnored"), std::string(gitIgnore ? "1" : "0"));
        QCOMPARE(Setting("Preferences", "SearchHidden"), std::string(hidden ? "1" : "0"));
        QCOMPARE(Setting("Preferences", "LastFilter"), std::string("*.*"));
        for (int i = 0; i <= kMaxExcludeHistory; ++i) {
            const std::string key = "Exclude" + std::to_string(i + 1);
            QCOMPARE(QString::fromStdString(Setting("Recent Exclusions", key)),
                     i < expected.size() ? expected[i] : QStringLiteral("(none)"));
        }
        // What the next window offers.
        const SPreferences next = m_pSandbox->NewDoc()->m_prefs;
        QCOMPARE(ToQt(next.m_arrExcludeHistory), expected);
        QCOMPARE(QString::fromStdString(next.m_strLastExclude), typed);
        QCOMPARE(next.m_bGitIgnore, gitIgnore);
        QCOMPARE(next.m_bHidden, hidden);
    }

    // A search from the desktop hands the dialog's exclusions and check
    // boxes to its run, and its document offers them again.
    void searchTakesTheExclusionsToItsRun() {
        WriteHistory({"*.log"});
        const QString tree = MakeTree();
        CLorvaneApp app;
        CLorvaneDocument* document =
            Search(app, {tree, "*.*", "node_modules;*.min.js;vendor", true, true});
        const CLorvaneDoc& doc = document->Doc();
        const SStartDir& start = doc.m_criteria.m_startDir;
        QCOMPARE(QString::fromStdString(start.m_strStartDir), tree);
        QCOMPARE(start.m_strExclude, std::string("node_modules;*.min.js;vendor"));
        QVERIFY(start.m_bGitIgnore);
        QVERIFY(start.m_bHidden);
        QCOMPARE(doc.m_prefs.m_strLastExclude, std::string("node_modules;*.min.js;vendor"));
        QCOMPARE(ToQt(doc.m_prefs.m_arrExcludeHistory),
                 (QStringList{"node_modules;*.min.js;vendor", "*.log"}));
        QVERIFY(doc.m_prefs.m_bGitIgnore);
        QVERIFY(doc.m_prefs.m_bHidden);
        QCOMPARE(Setting("Preferences", "LastExclude"),
                 std::string("node_modules;*.min.js;vendor"));
        QCOMPARE(Setting("Preferences", "SkipGitIgnored"), std::string("1"));
        QCOMPARE(Setting("Preferences", "SearchHidden"), std::string("1"));
    }

    // The same search through the walk: the excluded files and folders are
    // not listed, the hidden folder is, and the status bar says what was
    // left out. Outside a Git work tree, Git's rules leave nothing out.
    void searchLeavesOutWhatTheDialogExcluded() {
        const QString tree = MakeTree();
        CLorvaneApp app;
        CLorvaneDocument* document =
            Search(app, {tree, "*.*", "node_modules;*.min.js;vendor", true, true});
        QCOMPARE(ListedFiles(*document),
                 (QStringList{tree + "/a.txt", tree + "/.hidden/h.txt", tree + "/lib/d.js"}));
        QCOMPARE(app.MainFrame()->StatusPane(0)->text(),
                 QStringLiteral("Ready: 2 files and 2 folders left out"));
    }
};

REGISTER_UI_TEST(CExclusionsTest);

#include "ExclusionsTest.moc"
