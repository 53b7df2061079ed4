// Opening a listed line in the editor: a double-click, Enter on the selected
// line and the context menu start the "Editor" template with the line's file
// and line number; lines that open nothing beep.
#include "UiTests.h"

#include "search/LineStore.h"
#include "ui/ChildFrame.h"
#include "ui/DocManager.h"
#include "ui/ListingModel.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"

#include <QAction>
#include <QListView>
#include <QMenu>
#include <QTest>

#include <cerrno>

using Words = std::vector<std::string>;

class COpenHitTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;
    std::unique_ptr<CLorvaneApp> m_pApp;
    CLorvaneView* m_pView = nullptr;
    QString m_strTree;

    // The row of the first listing line equal to `text`.
    QModelIndex Row(const QString& text) const { return RowOf(*m_pView, text); }
    std::string Tree(const char* name) const { return (m_strTree + "/" + name).toStdString(); }

  private slots:
    // A finished search over a small tree: a hit in a file with a blank in
    // its name, a file without a hit.
    void init() {
        m_pSandbox = std::make_unique<CUiSandbox>();
        m_strTree = m_pSandbox->Path() + "/tree";
        WriteTestFile(m_strTree + "/my code.c", "one\ntwo needle\n");
        WriteTestFile(m_strTree + "/other.c", "none\n");
        AnswerSearchDialogs("needle", m_strTree);
        m_pApp = std::make_unique<CLorvaneApp>();
        CLorvaneDocument* document = StartAndSearch(*m_pApp);
        QVERIFY(document);
        m_pView = document->Frames().first()->View();
        document->Doc().m_prefs.m_strEditor = "ed +%l %f";
    }
    void cleanup() {
        m_pApp.reset();
        m_pSandbox.reset();
    }

    void doubleClickOpensTheLinesFileAtItsLine() {
        const QListView* list = m_pView->List();
        const QModelIndex hit = Row("00002  two needle");
        // A user's double-click: press, release, then the second press that
        // the window system reports as a double-click.
        const QPoint at = list->visualRect(hit).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(m_pSandbox->m_arrStarted, (std::vector<Words>{{"ed", "+2", Tree("my code.c")}}));
        QCOMPARE(m_pSandbox->m_nBeeps, 0);
    }

    void eachKindOfLineOpensItsFile_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("file"); // empty: only a beep
        QTest::addColumn<QString>("number");
        QTest::newRow("hit") << "00002  two needle"
                             << "my code.c"
                             << "+2";
        QTest::newRow("file line") << "     File --- %1/my code.c"
                                   << "my code.c"
                                   << "+1";
        QTest::newRow("failure line") << "     1) --- %1/other.c ... No match Found!"
                                      << "other.c"
                                      << "+1";
        QTest::newRow("header") << "                    Lorvane -> needle"
                                << ""
                                << "";
        QTest::newRow("blank") << " "
                               << ""
                               << "";
    }
    void eachKindOfLineOpensItsFile() {
        QFETCH(QString, line);
        QFETCH(QString, file);
        QFETCH(QString, number);
        QListView* list = m_pView->List();
        list->setCurrentIndex(Row(line.arg(m_strTree)));
        QTest::keyClick(list, Qt::Key_Return); // Enter does what a double-click does
        if (file.isEmpty()) {
            QVERIFY(m_pSandbox->m_arrStarted.empty());
            QCOMPARE(m_pSandbox->m_nBeeps, 1);
            return;
        }
        const Words expected{"ed", number.toStdString(), Tree(file.toLatin1().constData())};
        QCOMPARE(m_pSandbox->m_arrStarted, std::vector<Words>{expected});
        // The context menu's entry opens the same.
        QMenu* menu = m_pView->BuildContextMenu(list->currentIndex());
        menu->findChild<QAction*>(QStringLiteral("OpenInEditor"))->trigger();
        delete menu;
        QCOMPARE(m_pSandbox->m_arrStarted, (std::vector<Words>{expected, expected}));
    }

    void templatesBecomeArgumentVectors() {
        const QModelIndex hit = Row("00002  two needle");
        CLorvaneDoc& doc = m_pView->Document().Doc();
        doc.m_prefs.m_strEditor = "xdg-open";
        m_pView->OnDblclkList(hit);
        doc.m_prefs.m_strEditor = "\"/opt/my editor/ed\" --line=%l \"%f\"";
        m_pView->OnDblclkList(hit);
        doc.m_prefs.m_strEditor = "   ";
        m_pView->OnDblclkList(hit);
        QCOMPARE(m_pSandbox->m_arrStarted,
                 (std::vector<Words>{{"xdg-open", Tree("my code.c")},
                                     {"/opt/my editor/ed", "--line=2", Tree("my code.c")}}));
        QCOMPARE(m_pSandbox->m_nBeeps, 1); // an empty template
    }

    // An editor that could not be started (xdg-open missing, a misspelt
    // "Editor") did nothing at all: no editor and no word why.
    void anEditorThatCannotStartIsReported_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("error");       // what the start reports; -1: a real start
        QTest::addColumn<QString>("message"); // empty: none
        QTest::newRow("started") << "ed +%l %f" << 0 << "";
        QTest::newRow("default editor missing")
            << "xdg-open" << ENOENT
            << "Could not start the editor\nxdg-open\nNo such file or directory";
        QTest::newRow("not allowed to run")
            << "/opt/ed %f" << EACCES << "Could not start the editor\n/opt/ed\nPermission denied";
        QTest::newRow("a program that does not exist, really started")
            << "%1/no-such-editor +%l" << -1
            << "Could not start the editor\n%1/no-such-editor\nNo such file or directory";
    }
    void anEditorThatCannotStartIsReported() {
        QFETCH(QString, editor);
        QFETCH(int, error);
        QFETCH(QString, message);
        m_pView->Document().Doc().m_prefs.m_strEditor = editor.arg(m_strTree).toStdString();
        if (error < 0)
            SetProgramStartHook(nullptr);
        else
            m_pSandbox->m_nStartError = error;
        QListView* list = m_pView->List();
        list->setCurrentIndex(Row("00002  two needle"));
        QTest::keyClick(list, Qt::Key_Return);
        if (error >= 0)
            QCOMPARE(m_pSandbox->m_arrStarted.size(), std::size_t(1));
        QCOMPARE(m_pSandbox->m_arrMessages,
                 message.isEmpty() ? QStringList() : QStringList{message.arg(m_strTree)});
        QCOMPARE(m_pSandbox->m_nBeeps, 0);
    }

    void aPathNotBeginningWithASlashIsNeverOpened() {
        // A hand-edited listing: its file line names a relative path.
        CLorvaneDocument* document = m_pApp->MainFrame()->Docs().NewDocument();
        CLorvaneDoc& doc = document->Doc();
        for (const char* line : {"h", "h", "h", "h", " ", "     File --- ../etc/x", "00001  x"})
            doc.m_listing.Append(line);
        doc.m_bStarted = true;
        CLorvaneView* view = document->Frames().first()->View();
        QTRY_VERIFY(view->Pager().m_bFrameBuilt);
        view->OnDblclkList(view->Model()->index(6));
        view->OnDblclkList(view->Model()->index(5));
        QVERIFY(m_pSandbox->m_arrStarted.empty());
        QCOMPARE(m_pSandbox->m_nBeeps, 2);
    }
};

REGISTER_UI_TEST(COpenHitTest);

#include "OpenHitTest.moc"
