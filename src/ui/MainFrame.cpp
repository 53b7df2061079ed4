/*
 * Builds the main window and routes its commands. The constructor creates the actions, toolbar,
 * status panes, document manager and command classes in an order where each piece exists before
 * anything reads it, then sends every action either to the active view or to a command class.
 * Window activation and a 250 ms idle timer both call UpdateCommands, which enables actions from
 * the active view's pager and listing and, when nothing is busy, rewrites the frame status.
 * Closing saves the placement and toolbar state before asking the document manager to close
 * everything. An exit refused while a frame build unwinds is finished by OnDocumentsChanged once
 * the document count reaches zero.
 */
#include "ui/MainFrame.h"

#include "platform/ProfileFile.h"
#include "res/resource.h"
#include "search/LineStore.h"
#include "ui/AppIcons.h"
#include "ui/ChildFrame.h"
#include "ui/DocManager.h"
#include "ui/FileCommands.h"
#include "ui/HelpWindow.h"
#include "ui/ListingFont.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainMenus.h"
#include "ui/PreviewPane.h"
#include "ui/PrintCommands.h"
#include "ui/SearchAgain.h"
#include "ui/StatusBarPanes.h"
#include "ui/WindowCommands.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

CMainFrame::CMainFrame(std::string strSettingsFile, std::string strDefaultSettingsFile)
    : m_strSettingsFile(std::move(strSettingsFile)),
      m_strDefaultSettingsFile(std::move(strDefaultSettingsFile)), m_pMdiArea(new QMdiArea(this)) {
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(QStringLiteral("Lorvane"));
    setWindowIcon(AppIcon());
    setMinimumSize(300, 220);
    m_pMdiArea->setObjectName(QStringLiteral("MdiArea"));
    // A window moved past an edge of the area stays within reach.
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    // The commands' actions come first: the toolbar and the menus show them.
    m_pMenus = new CMainMenus(*this, [this] { return m_pDocs->Count() > 0; });
    BuildToolBar();
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->setSizeGripEnabled(true);
    m_pPanes = new CStatusBarPanes(*statusBar());
    // The windows' searches, frame builds and file reads write the panes;
    // a write while the main window goes away goes nowhere.
    m_pDocs = new CDocManager(
        *m_pMdiArea, m_strSettingsFile,
        [panes = QPointer<CStatusBarPanes>(m_pPanes)](int nPane, const QString& text) {
            if (panes)
                panes->SetText(nPane, text);
        });
    // Parented to the main window so the manager is deleted with it, and connected before any
    // document can open so no count change is missed.
    m_pDocs->setParent(this);
    connect(m_pDocs, &CDocManager::DocumentsChanged, this, &CMainFrame::OnDocumentsChanged);
    m_pWindows = new CWindowCommands(*m_pMdiArea, *this);
    // Both command classes ask this lambda for the view at the moment a command runs, so they
    // follow whichever window is active instead of holding one view.
    auto activeView = [this] { return ActiveView(); };
    m_pFiles = new CFileCommands(*m_pDocs, activeView, *this);
    m_pPrint = new CPrintCommands(activeView, *this);
    // Build has to wait until m_pDocs exists, because the callback given to CMainMenus reads its
    // count. RestoreBarState comes last, once the toolbar and the View actions it ticks are in
    // place.
    ConnectCommands();
    m_pMenus->Build();
    RestoreBarState();

    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::UpdateCommands);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::UpdateTitle);
    // Polled every 250 ms on top of window activation, so enable states follow changes in a view's
    // pager or listing that happen between activations.
    auto* idle = new QTimer(this);
    idle->setObjectName(QStringLiteral("IdleTimer"));
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateCommands);
    idle->start(250);
    // Sets the first enable states before the window is shown, while no view is active yet.
    UpdateCommands();
}

CLorvaneView* CMainFrame::ActiveView() const {
    auto* frame = qobject_cast<CChildFrame*>(m_pMdiArea->activeSubWindow());
    if (frame == nullptr) {
        // Without an active window (e.g. while the main window is not
        // focused) the most recent child answers.
        const QList<QMdiSubWindow*> windows =
            m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        frame = windows.isEmpty() ? nullptr : qobject_cast<CChildFrame*>(windows.last());
    }
    // A subwindow that is not a CChildFrame counts as no window.
    return frame != nullptr ? frame->View() : nullptr;
}

// Checks every open document, not only the active one. UpdateCommands and eventFilter use it to
// keep pane 0 and the frame status from overwriting progress text.
bool CMainFrame::AnyDocumentBusy() const {
    for (int i = 0; i < m_pDocs->Count(); ++i) {
        if (m_pDocs->Document(i)->IsBusy())
            return true;
    }
    return false;
}

void CMainFrame::UpdateCommands() {
    CLorvaneView* view = ActiveView();
    // Each frame command needs a view as well as the pager's consent, so with no active view all
    // three are off.
    Action(ID_NEXT_FRAME)->setEnabled(view != nullptr && view->Pager().CanNextFrame());
    Action(ID_PREV_FRAME)->setEnabled(view != nullptr && view->Pager().CanPrevFrame());
    Action(ID_GOTO_PAGE)->setEnabled(view != nullptr && view->Pager().CanGoToFrame());
    Action(IDC_PREFERENCES)->setEnabled(view != nullptr);
    Action(ID_FILE_FILTERS)->setEnabled(view != nullptr);
    Action(ID_FILE_SEARCH_AGAIN)->setEnabled(CanSearchAgain(view));
    // Rewritten only when no document at all is busy, since a running search or frame build in any
    // window writes its progress into these same panes.
    if (view != nullptr && !AnyDocumentBusy() && view->HasFrameStatus())
        view->ShowFrameStatus();
    // A listing can be saved once its store holds a line.
    const bool bCanSave = view != nullptr && view->Document().Doc().m_listing.Lines().Count() > 0;
    Action(ID_FILE_SAVE)->setEnabled(bCanSave);
    Action(ID_FILE_SAVE_AS)->setEnabled(bCanSave);
    // Print once the store holds a line; Print Preview whenever a view is active.
    Action(ID_FILE_PRINT)->setEnabled(bCanSave);
    Action(ID_FILE_PRINT_PREVIEW)->setEnabled(view != nullptr);
    UpdateTitle(); // a window may have been maximized or restored
}

CMainFrame::~CMainFrame() {
    // The children go after this object's own members: none may call back.
    disconnect(m_pMdiArea, nullptr, this, nullptr);
    disconnect(m_pDocs, nullptr, this, nullptr);
}

QAction* CMainFrame::Action(int nCommand) const {
    return m_pMenus->Action(nCommand);
}

QLabel* CMainFrame::StatusPane(int nPane) const {
    return m_pPanes->Pane(nPane);
}

void CMainFrame::SetStatusText(int nPane, const QString& text) {
    m_pPanes->SetText(nPane, text);
}

void CMainFrame::BuildToolBar() {
    m_pToolBar = addToolBar(QStringLiteral("Toolbar"));
    m_pToolBar->setObjectName(QStringLiteral("ToolBar"));
    m_pToolBar->setIconSize(QSize(16, 16));
    const int layout[] = {ID_FILE_NEW,     ID_FILE_OPEN,  ID_FILE_SAVE, 0, ID_FILE_PRINT, 0,
                          ID_NEXT_FRAME,   ID_PREV_FRAME, ID_GOTO_PAGE, 0, ID_CLOSE_ALL,  0,
                          ID_HELP_CONTENTS};
    // A 0 in the layout stands for a separator; every other entry is a command number that gets
    // its icon from ToolbarIcon.
    for (int nCommand : layout) {
        if (nCommand == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* action = Action(nCommand);
        action->setIcon(ToolbarIcon(nCommand));
        m_pToolBar->addAction(action);
    }
    // The View menu toggle and the toolbar follow each other both ways. The tick uses isHidden, so
    // a toolbar hidden only because the main window is not yet shown still counts as visible.
    QAction* toggle = Action(ID_VIEW_TOOLBAR);
    connect(toggle, &QAction::toggled, m_pToolBar, &QToolBar::setVisible);
    connect(m_pToolBar, &QToolBar::visibilityChanged, toggle,
            [this, toggle](bool) { toggle->setChecked(!m_pToolBar->isHidden()); });
    // Lets eventFilter see the toolbar's StatusTip events.
    m_pToolBar->installEventFilter(this);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the hover prompt, so pane 0 keeps the progress text.
    if (watched == m_pToolBar && event->type() == QEvent::StatusTip && AnyDocumentBusy())
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::RestoreBarState() {
    // The saved layout is base64 text under BarState-Summary in the default settings file; an
    // empty value keeps the default layout.
    const std::string state =
        GetPrivateProfileStringA("BarState-Summary", "State", "", m_strDefaultSettingsFile);
    if (!state.empty())
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
    // Feeds the bars' current visibility back through ShowBars, so the View ticks match whatever
    // restoreState left.
    ShowBars(!m_pToolBar->isHidden(), !statusBar()->isHidden());
}

void CMainFrame::ShowBars(bool bToolBar, bool bStatusBar) {
    // Before the window is first shown the bars send no show or hide
    // events, so the menu's ticks are set here, not left to those.
    Action(ID_VIEW_TOOLBAR)->setChecked(bToolBar);
    Action(ID_VIEW_STATUS_BAR)->setChecked(bStatusBar);
    m_pToolBar->setVisible(bToolBar);
    statusBar()->setVisible(bStatusBar);
}

void CMainFrame::SaveWindowPlacement() {
    // A maximized or minimized window records its normal geometry, so the next start reopens it at
    // its last ordinary size.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    // Stored as left, top, right, bottom with right and bottom exclusive: a window at 10,20 sized
    // 300x200 is written as 10,20,310,220.
    SPlacementRect rect{normal.left(), normal.top(), normal.left() + normal.width(),
                        normal.top() + normal.height()};
    int nIconized = 0;
    int nMaximized = 0;
    if (isMinimized()) {
        nIconized = 1;
        // A minimized window keeps its maximized flag in windowState, so Maximized tells whether
        // it comes back maximized.
        nMaximized = (windowState() & Qt::WindowMaximized) ? 1 : 0;
    } else if (isMaximized()) {
        nMaximized = 1;
    }
    const char* section = "Last Window Data";
    WritePrivateProfileStringA(section, "Coordinates", FormatCoordinates(rect), m_strSettingsFile);
    WritePrivateProfileStringA(section, "Iconized", std::to_string(nIconized), m_strSettingsFile);
    WritePrivateProfileStringA(section, "Maximized", std::to_string(nMaximized), m_strSettingsFile);
    WritePrivateProfileStringA(section, "ToolBar", m_pToolBar->isHidden() ? "0" : "1",
                               m_strSettingsFile);
    WritePrivateProfileStringA(section, "StatusLine", statusBar()->isHidden() ? "0" : "1",
                               m_strSettingsFile);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The placement is written on every close request, also one refused below.
    SaveWindowPlacement();
    // The toolbar layout goes to the default settings file, where RestoreBarState reads it.
    WritePrivateProfileStringA("BarState-Summary", "State", saveState().toBase64().toStdString(),
                               m_strDefaultSettingsFile);
    if (!m_pDocs->CloseAllDocuments()) {
        // A document busy with a frame build closes once that has unwound;
        // the exit then goes on by itself.
        m_bExitPending = m_pDocs->HasDeferredCloses();
        // Without a deferred close m_bExitPending stays false, so this refusal ends the exit; only
        // a deferred close lets OnDocumentsChanged resume it.
        event->ignore();
        return;
    }
    if (CHelpWindow* help = CHelpWindow::Instance())
        help->close();
    event->accept();
}

void CMainFrame::OnDocumentsChanged(int nCount) {
    // The menu bar is rebuilt only when the count crosses between zero and nonzero, since only
    // that changes the menu set.
    const int nMenuSet = nCount > 0 ? IDR_LORVANETYPE : IDR_MAINFRAME;
    if (nMenuSet != m_pMenus->MenuSet())
        m_pMenus->Build();
    // With no document open nothing answers Print: it is disabled and the
    // status bar shows "Ready".
    if (nCount == 0) {
        SetStatusText(0, QStringLiteral("Ready"));
        SetStatusText(1, QString());
        SetStatusText(2, QString());
        Action(ID_FILE_PRINT)->setEnabled(false);
    }
    Action(ID_CLOSE_ALL)->setEnabled(nCount > 0);
    UpdateTitle();
    if (nCount == 0 && m_bExitPending) {
        m_bExitPending = false;
        // Posted through a zero timer instead of called here, so the close runs after the document
        // manager's signal has returned.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void CMainFrame::UpdateTitle() {
    const QString title = m_pWindows->TitleText();
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // m_pWindows is checked because the setWindowTitle in the constructor arrives here before the
    // window commands exist. The comparison stops UpdateTitle's own change from starting another
    // round.
    if (event->type() == QEvent::WindowTitleChange && m_pWindows != nullptr &&
        windowTitle() != m_pWindows->TitleText())
        QMetaObject::invokeMethod(this, &CMainFrame::UpdateTitle, Qt::QueuedConnection);
}

void CMainFrame::ConnectCommands() {
    // Commands that go to the active view (nothing happens without one).
    const std::pair<int, std::function<void(CLorvaneView&)>> toView[] = {
        {ID_NEXT_FRAME, [](CLorvaneView& view) { view.Pager().OnNextFrame(); }},
        {ID_PREV_FRAME, [](CLorvaneView& view) { view.Pager().OnPrevFrame(); }},
        {ID_GOTO_PAGE, [](CLorvaneView& view) { view.Pager().OnGoToFrame(); }},
        {IDC_PREFERENCES, [](CLorvaneView& view) { view.OnPreferences(); }},
        {ID_FILE_FILTERS, [](CLorvaneView& view) { view.OnFileFilters(); }},
    };
    for (const auto& [nCommand, command] : toView) {
        // The view is looked up when the action fires, not when it is connected.
        connect(Action(nCommand), &QAction::triggered, this, [this, command] {
            if (CLorvaneView* view = ActiveView())
                command(*view);
        });
    }
    // Commands carried out by the main window's command classes.
    const std::pair<int, std::function<void()>> toCommands[] = {
        {ID_FILE_SAVE, [this] { m_pFiles->OnFileSave(); }},
        {ID_FILE_SEARCH_AGAIN,
         [this] {
             // CanSearchAgain is asked again here, because the enable state may be up to one idle
             // tick old.
             if (CLorvaneView* view = ActiveView(); CanSearchAgain(view))
                 SearchAgain(*m_pDocs, *view);
         }},
        {ID_FILE_SAVE_AS, [this] { m_pFiles->OnFileSaveAs(); }},
        {ID_APP_EXIT, [this] { close(); }},
        // Print and Print Preview go to the active view, on the session's
        // printer.
        {ID_FILE_PRINT, [this] { m_pPrint->OnFilePrint(); }},
        {ID_FILE_PRINT_PREVIEW, [this] { m_pPrint->OnFilePrintPreview(); }},
        {ID_FILE_PRINT_SETUP, [this] { m_pPrint->OnFilePrintSetup(); }},
        {ID_HELP_CONTENTS, [] { CHelpWindow::ShowTopic(IDH_CONTENTS); }},
        {IDC_SYNOPSIS, [] { CHelpWindow::ShowTopic(IDH_SYNOPSIS); }},
        {ID_CLOSE_ALL, [this] { m_pDocs->CloseAll(); }},
        {ID_WINDOW_NEW,
         [this] {
             // Uses the active subwindow itself, without ActiveView's fallback, so New Window does
             // nothing when no window is active.
             if (auto* frame = qobject_cast<CChildFrame*>(m_pMdiArea->activeSubWindow()))
                 m_pDocs->NewWindow(frame->Document());
         }},
        {ID_WINDOW_CASCADE, [this] { m_pWindows->CascadeWindows(); }},
        {ID_WINDOW_TILE_HORZ, [this] { m_pWindows->TileWindows(Qt::Horizontal); }},
        {ID_WINDOW_TILE_VERT, [this] { m_pWindows->TileWindows(Qt::Vertical); }},
        {ID_WINDOW_ARRANGE, [this] { m_pWindows->ArrangeIcons(); }},
    };
    for (const auto& [nCommand, command] : toCommands)
        connect(Action(nCommand), &QAction::triggered, this, command);
    connect(Action(ID_VIEW_STATUS_BAR), &QAction::toggled, this,
            [this](bool bOn) { statusBar()->setVisible(bOn); });
    QAction* fixedPitch = Action(ID_VIEW_FIXED_PITCH);
    fixedPitch->setChecked(ReadFixedPitchFont(m_strSettingsFile));
    // Connected to triggered rather than toggled, so the setChecked above neither writes the
    // setting back nor changes fonts. A user click saves the choice and applies it to every window
    // in the area.
    connect(fixedPitch, &QAction::triggered, this, [this](bool bOn) {
        WriteFixedPitchFont(m_strSettingsFile, bOn);
        ApplyFixedPitchFont(*m_pMdiArea, bOn);
    });
    connect(m_pMenus, &CMainMenus::WindowMenuAboutToShow, m_pWindows,
            &CWindowCommands::FillWindowList);
    // The preview shows in every search window or in none.
    Action(ID_VIEW_PREVIEW)->setChecked(CPreviewPane::ShownSetting(m_strSettingsFile));
    // The starting tick is set before this connection, so only a user toggle writes the setting.
    connect(Action(ID_VIEW_PREVIEW), &QAction::toggled, this, [this](bool bOn) {
        CPreviewPane::WriteShownSetting(m_strSettingsFile, bOn);
        // Every window of every open document is switched, not only the active one.
        for (int i = 0; i < m_pDocs->Count(); ++i) {
            for (CChildFrame* frame : m_pDocs->Document(i)->Frames())
                frame->View()->Preview()->SetShown(bOn);
        }
    });
}
