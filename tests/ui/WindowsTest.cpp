// The main window and its child windows: closing several documents when one
// is searching, the title, where new windows go, the Window menu's
// arrangement and list, scrolling to a window out of sight, and the status
// bar's panes.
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
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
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
        doc.m_listing.Append(std::to_string(i));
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
        QTRY_VERIFY(view->Pager().m_bFrameBuilt);
        CLorvaneDocument* searching = frame->Docs().NewDocument();
        FakeSearching(searching->Doc(), true);

        QVERIFY(!frame->close());
        QCOMPARE(m_pSandbox->m_arrMessages, QStringList{kCloseGuardMessage});
        QCOMPARE(frame->Docs().Count(), 2);
        QVERIFY(!finished->Doc().m_bClosing);
        QVERIFY(view->Pager().CanNextFrame());
        view->Pager().OnNextFrame();
        QCOMPARE(view->Pager().m_nCurrentFrame, 2);
        QCOMPARE(view->Model()->rowCount(), 32000);
        FakeSearching(searching->Doc(), false);
    }

    void closeAllSaysWhyASearchingWindowStays() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        FinishedDocument(*frame, 10);
        CLorvaneDocument* searching = frame->Docs().NewDocument();
        FakeSearching(searching->Doc(), true);
        FinishedDocument(*frame, 10);

        frame->Action(ID_CLOSE_ALL)->trigger();
        QCOMPARE(frame->Docs().Count(), 1);
        QCOMPARE(frame->Docs().Document(0), searching);
        QCOMPARE(m_pSandbox->m_arrMessages, QStringList{kCloseGuardMessage});
        FakeSearching(searching->Doc(), false);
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

    // Window after window opens at a place of its own, all of one size:
    // none hides an earlier one exactly, none grows shorter, and a window
    // closed leaves its place to the next.
    void newWindowsKeepOneSizeAndNeverHideAnEarlierOne() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        frame->resize(1000, 800);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        frame->Action(ID_CLOSE_ALL)->trigger();
        QTRY_COMPARE(frame->MdiArea()->subWindowList().size(), 0);
        QMdiArea* area = frame->MdiArea();
        auto placesOf = [&] {
            QList<QRect> places;
            for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
                places.append(window->geometry());
            return places;
        };
        for (int i = 0; i < 12; ++i)
            frame->Docs().NewDocument();
        QList<QRect> places = placesOf();
        QCOMPARE(places.size(), 12);
        const QRect inside = area->viewport()->rect();
        for (int i = 0; i < places.size(); ++i) {
            QCOMPARE(places[i].size(), places[0].size());
            QVERIFY2(inside.contains(places[i]), qPrintable(QString::number(i)));
            for (int j = 0; j < i; ++j)
                QVERIFY2(places[i].topLeft() != places[j].topLeft(),
                         qPrintable(QStringLiteral("window %1 on window %2").arg(i).arg(j)));
        }
        QVERIFY(places[0].height() >= inside.height() / 2);

        // The fourth window goes; the next one takes its place.
        area->subWindowList(QMdiArea::CreationOrder)[3]->close();
        QTRY_COMPARE(area->subWindowList().size(), 11);
        frame->Docs().NewDocument();
        QCOMPARE(area->subWindowList(QMdiArea::CreationOrder).last()->geometry(), places[3]);
    }

    // The menu always lists the active window, ticked: past the first nine
    // it takes the ninth place; and it stays ticked while the program is not
    // the active one (without a window manager the focus may go nowhere).
    void windowMenuListsAndTicksTheActiveWindow() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        for (int i = 2; i <= 11; ++i)
            frame->Docs().NewDocument();
        QMdiArea* area = frame->MdiArea();
        auto* menu = frame->findChild<QMenu*>(QStringLiteral("WindowMenu"));
        auto ticked = [&] {
            emit menu->aboutToShow();
            QStringList items;
            for (QAction* action : menu->actions()) {
                if (action->isChecked() &&
                    action->objectName().startsWith(QStringLiteral("WindowListItem")))
                    items.append(action->text());
            }
            return items;
        };
        QCOMPARE(ticked(), QStringList{"&9 Lorvane11"});

        area->setActiveSubWindow(area->subWindowList(QMdiArea::CreationOrder)[1]);
        QEvent deactivate(QEvent::ApplicationDeactivate);
        QCoreApplication::sendEvent(qApp, &deactivate);
        const QStringList whileInactive = ticked();
        QEvent activate(QEvent::ApplicationActivate);
        QCoreApplication::sendEvent(qApp, &activate);
        QCOMPARE(whileInactive, QStringList{"&2 Lorvane2"});
    }

    // Past nine windows the menu offers "More Windows...": a list of every
    // window with the active one selected; OK activates the one chosen.
    void moreWindowsListsEveryWindowWithTheActiveOneSelected() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        QMdiArea* area = frame->MdiArea();
        auto* menu = frame->findChild<QMenu*>(QStringLiteral("WindowMenu"));
        auto listed = [&] {
            emit menu->aboutToShow();
            QStringList items;
            for (QAction* action : menu->actions()) {
                if (action->objectName().startsWith(QStringLiteral("WindowList")))
                    items.append(action->text());
            }
            return items;
        };
        for (int i = 2; i <= 9; ++i)
            frame->Docs().NewDocument();
        QCOMPARE(listed().size(), 9); // nine windows: no more to offer
        frame->Docs().NewDocument();
        frame->Docs().NewDocument();
        const QStringList items = listed();
        QCOMPARE(items.size(), 10);
        QCOMPARE(items[9], QStringLiteral("&More Windows..."));

        area->setActiveSubWindow(area->subWindowList(QMdiArea::CreationOrder)[9]);
        QStringList shown;
        int nSelected = -1;
        SetDialogHook([&](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("WindowList"));
            if (list == nullptr)
                return int(QDialog::Rejected);
            for (int row = 0; row < list->count(); ++row) {
                shown.append(list->item(row)->text());
                if (list->item(row)->isSelected())
                    nSelected = row;
            }
            list->setCurrentRow(2);
            Child<QPushButton>(dialog, "IDOK")->click();
            return dialog.result();
        });
        menu->findChild<QAction*>(QStringLiteral("WindowListMore"))->trigger();
        QStringList all;
        for (int i = 1; i <= 11; ++i)
            all.append(QStringLiteral("Lorvane%1").arg(i));
        QCOMPARE(shown, all);
        QCOMPARE(nSelected, 9);
        QCOMPARE(area->currentSubWindow(), area->subWindowList(QMdiArea::CreationOrder)[2]);
    }

    // A window moved past the right and bottom edges of the area is brought
    // back into sight with the scroll bars.
    void aWindowMovedPastTheEdgesCanBeScrolledTo() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        frame->resize(800, 600);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QMdiArea* area = frame->MdiArea();
        QMdiSubWindow* window = area->subWindowList().first();
        const QSize viewport = area->viewport()->size();
        window->move(viewport.width() + 300, viewport.height() + 200);
        QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QTRY_VERIFY(area->viewport()->rect().contains(window->geometry()));

        // Arranged again, every window is inside and the bars go.
        frame->Action(ID_WINDOW_CASCADE)->trigger();
        QTRY_VERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(area->viewport()->rect().contains(window->geometry()));
        QCOMPARE(window->pos(), QPoint(0, 0));
    }

    // Pane 0 is not cut while panes 1 and 2 hold room their texts do not
    // need; in a wide window panes 1 and 2 keep the width of their longest
    // usual texts whatever they show.
    void statusPanesShareTheRoomByWhatTheyShow() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        frame->resize(1200, 500);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QLabel* panes[3] = {frame->StatusPane(0), frame->StatusPane(1), frame->StatusPane(2)};
        auto show = [&](const char* a, const char* b, const char* c) {
            frame->SetStatusText(0, QString::fromUtf8(a));
            frame->SetStatusText(1, QString::fromUtf8(b));
            frame->SetStatusText(2, QString::fromUtf8(c));
        };
        // The text and the label's indent fit inside its frame.
        auto fits = [](const QLabel* pane) {
            const QFontMetrics metrics = pane->fontMetrics();
            return pane->contentsRect().width() >=
                   metrics.horizontalAdvance(pane->text()) +
                       metrics.horizontalAdvance(QLatin1Char('x')) / 2;
        };
        auto allFit = [&] { return fits(panes[0]) && fits(panes[1]) && fits(panes[2]); };

        show("Searching -> a.txt", "File 0 %processed", "0 out of 3 searched");
        QTRY_VERIFY(allFit());
        const int widths[2] = {panes[1]->width(), panes[2]->width()};
        show("Searching -> a.txt", "99999 Directory's Examined", "99999 out of 99999 searched");
        QTRY_VERIFY(allFit());
        QCOMPARE(panes[1]->width(), widths[0]);
        QCOMPARE(panes[2]->width(), widths[1]);
        show("Ready", "32000/128000 Lines", "Display Frame 4 of 4");
        QTRY_VERIFY(allFit());
        QCOMPARE(panes[1]->width(), widths[0]);
        QCOMPARE(panes[2]->width(), widths[1]);

        // Narrowed to what the three texts need, every text still shows.
        show("Searching -> changelog.Debian.gz", "File 0 %processed", "0 out of 3 searched");
        QTRY_VERIFY(allFit());
        const int nAround = frame->statusBar()->width() -
                            (panes[0]->width() + panes[1]->width() + panes[2]->width());
        int nNeeded = nAround;
        for (QLabel* pane : panes) {
            // What a free label needs for the same text and frame.
            QLabel probe(pane->text());
            probe.setFont(pane->font());
            probe.setFrameStyle(pane->frameStyle());
            nNeeded += probe.sizeHint().width();
        }
        frame->resize(std::max(frame->minimumWidth(), nNeeded + 4), 500);
        QTRY_COMPARE(frame->width(), std::max(frame->minimumWidth(), nNeeded + 4));
        QTRY_VERIFY(allFit());
        QVERIFY(panes[1]->width() < widths[0]);

        // Narrower still, pane 0 is cut: panes 1 and 2 keep their texts.
        frame->resize(std::max(frame->minimumWidth(), nNeeded - 80), 500);
        QTRY_COMPARE(frame->width(), std::max(frame->minimumWidth(), nNeeded - 80));
        QTRY_VERIFY(fits(panes[1]) && fits(panes[2]));
        QVERIFY(!fits(panes[0]));
    }

    // While the criteria dialog of the first window is open there is no
    // listing yet: panes 1 and 2 report no frame ("0/0 Lines").
    void criteriaDialogAtStartUpShowsNoFrameStatus() {
        CLorvaneApp app;
        CMainFrame* frame = nullptr;
        QStringList panesDuringDialog;
        SetDialogHook([&](QDialog& dialog) {
            if (dialog.objectName() == QStringLiteral("IDD_SEARCH_CRITERIA") && frame != nullptr) {
                frame->UpdateCommands(); // what the idle time does
                panesDuringDialog =
                    QStringList{frame->StatusPane(0)->text(), frame->StatusPane(1)->text(),
                                frame->StatusPane(2)->text()};
            }
            return int(QDialog::Rejected);
        });
        // The first window's dialog opens once the main window is shown.
        QVERIFY(app.InitInstance({}));
        frame = app.MainFrame();
        QTRY_COMPARE(panesDuringDialog, (QStringList{"Ready", "", ""}));
        // Cancelled, the window has its empty listing to report.
        frame->UpdateCommands();
        QCOMPARE(frame->StatusPane(1)->text(), QStringLiteral("0/0 Lines"));
        QCOMPARE(frame->StatusPane(2)->text(), QStringLiteral("Display Frame 1 of 1"));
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
