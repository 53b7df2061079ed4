// The main window and its child windows: closing several documents when one
// is searching, the title, the Window menu's arrangement and list, and the
// status bar's pane 0 during a run.
#include "UiTests.h"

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
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kCloseGuardMessage =
    QStringLiteral("Currently processing files.  Won't CLOSE until search is COMPLETE!\n"
                   "If you wish to abort the find operation, double click on one of\n"
                   "the DISPLAYED lines in the ACTIVE Lorvane window!!!!");

// A document whose listing of `nLines` lines is complete, shown in its window.
CLorvaneDocument* FinishedDocument(CMainFrame& frame, int nLines) {
    CLorvaneDocument* document = frame.Docs().NewDocument();
    CLorvaneDoc& doc = document->Doc();
    for (int i = 0; i < nLines; ++i)
        doc.m_pLines->Append(std::to_string(i));
    doc.m_nLineCount = nLines;
    doc.m_bStarted = true;
    return document;
}

} // namespace

class CWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;

  private slots:
    // A new document's criteria dialog is cancelled: no test here searches.
    void init() { m_pSandbox = std::make_unique<CUiSandbox>(); }
    void cleanup() { m_pSandbox.reset(); }

    void refusedExitLeavesEveryDocumentAsItWas() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        frame->Action(ID_CLOSE_ALL)->trigger();
        CLorvaneDocument* finished = FinishedDocument(*frame, 70000);
        CLorvaneView* view = finished->Frames().first()->View();
        QTRY_VERIFY(view->m_bFrameBuilt);
        CLorvaneDocument* searching = frame->Docs().NewDocument();
        searching->Doc().m_bSearching = true;

        QVERIFY(!frame->close());
        QCOMPARE(m_pSandbox->m_arrMessages, QStringList{kCloseGuardMessage});
        QCOMPARE(frame->Docs().Count(), 2);
        QVERIFY(!finished->Doc().m_bClosing);
        QVERIFY(view->CanNextFrame());
        view->OnNextFrame();
        QCOMPARE(view->m_nCurrentFrame, 2);
        QCOMPARE(view->Model()->rowCount(), 32000);
        searching->Doc().m_bSearching = false;
    }

    void closeAllSaysWhyASearchingWindowStays() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        FinishedDocument(*frame, 10);
        CLorvaneDocument* searching = frame->Docs().NewDocument();
        searching->Doc().m_bSearching = true;
        FinishedDocument(*frame, 10);

        frame->Action(ID_CLOSE_ALL)->trigger();
        QCOMPARE(frame->Docs().Count(), 1);
        QCOMPARE(frame->Docs().Document(0), searching);
        QCOMPARE(m_pSandbox->m_arrMessages, QStringList{kCloseGuardMessage});
        searching->Doc().m_bSearching = false;
    }

    void titleNamesTheActiveWindow() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        QTRY_COMPARE(frame->windowTitle(), QStringLiteral("Lorvane - Lorvane1"));
        frame->Docs().NewDocument();
        QTRY_COMPARE(frame->windowTitle(), QStringLiteral("Lorvane - Lorvane2"));
        frame->MdiArea()->activeSubWindow()->showMaximized();
        frame->UpdateCommands(); // what the idle time does
        QTRY_COMPARE(frame->windowTitle(), QStringLiteral("Lorvane - [Lorvane2]"));
        frame->MdiArea()->activeSubWindow()->showNormal();
        frame->UpdateCommands();
        QTRY_COMPARE(frame->windowTitle(), QStringLiteral("Lorvane - Lorvane2"));
        frame->Action(ID_CLOSE_ALL)->trigger();
        QTRY_COMPARE(frame->windowTitle(), QStringLiteral("Lorvane"));
    }

    void cascadeKeepsEveryTitleBarInSight() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        frame->resize(1000, 800);
        for (int i = 0; i < 3; ++i)
            frame->Docs().NewDocument();
        QMdiArea* area = frame->MdiArea();
        QMdiSubWindow* active = area->activeSubWindow();
        frame->Action(ID_WINDOW_CASCADE)->trigger();

        QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::StackingOrder);
        QCOMPARE(windows.size(), 4);
        QCOMPARE(windows.last(), active); // on top, and still the active one
        QCOMPARE(area->activeSubWindow(), active);
        const int titleBar =
            windows[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows[0]);
        std::sort(windows.begin(), windows.end(),
                  [](QMdiSubWindow* a, QMdiSubWindow* b) { return a->y() < b->y(); });
        for (int i = 0; i < windows.size(); ++i) {
            QVERIFY(windows[i]->height() >= area->viewport()->height() / 2);
            QVERIFY(windows[i]->width() >= area->viewport()->width() / 2);
            if (i > 0)
                QVERIFY(windows[i]->y() >= windows[i - 1]->y() + titleBar);
        }
    }

    void windowMenuListsTheOpenWindows() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        frame->Docs().NewDocument();
        QMdiArea* area = frame->MdiArea();
        auto* menu = frame->findChild<QMenu*>(QStringLiteral("WindowMenu"));
        QVERIFY(menu != nullptr);
        for (int pass = 0; pass < 2; ++pass) { // shown again, the list is not doubled
            emit menu->aboutToShow();
            QStringList items;
            for (QAction* action : menu->actions()) {
                if (action->objectName().startsWith(QStringLiteral("WindowListItem")))
                    items.append(action->text() + (action->isChecked() ? " *" : ""));
            }
            QCOMPARE(items, (QStringList{"&1 Lorvane1", "&2 Lorvane2 *"}));
        }
        menu->findChild<QAction*>(QStringLiteral("WindowListItem1"))->trigger();
        QCOMPARE(qobject_cast<CChildFrame*>(area->activeSubWindow())->Document().Title(),
                 QStringLiteral("Lorvane1"));
    }

    void toolbarPromptsDoNotCoverARunsProgress() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        auto* toolBar = frame->findChild<QToolBar*>(QStringLiteral("ToolBar"));
        QWidget* newButton = toolBar->widgetForAction(frame->Action(ID_FILE_NEW));
        QVERIFY(newButton != nullptr);
        auto hover = [&](const QString& tip) {
            QStatusTipEvent event(tip);
            QCoreApplication::sendEvent(newButton, &event);
        };
        CLorvaneDocument* document = frame->Docs().Document(0);
        document->EnterBusy(); // as during a search
        frame->SetStatusText(0, QStringLiteral("Searching -> a.txt"));
        hover(QStringLiteral("Do a new Lorvane"));
        QVERIFY(frame->statusBar()->currentMessage().isEmpty());
        QVERIFY(!frame->StatusPane(0)->isHidden());
        QCOMPARE(frame->StatusPane(0)->text(), QStringLiteral("Searching -> a.txt"));
        document->LeaveBusy();
        // With nothing running the prompt shows, and goes with the pointer.
        hover(QStringLiteral("Do a new Lorvane"));
        QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Do a new Lorvane"));
        hover(QString());
        QVERIFY(!frame->StatusPane(0)->isHidden());
    }
};

REGISTER_UI_TEST(CWindowsTest);

#include "WindowsTest.moc"
