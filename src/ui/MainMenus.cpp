/*
 * Creates each command's QAction once, keyed by its command number and parented to the main
 * window, and builds the menu bar from those shared actions. Build picks one of two menu sets by
 * asking the documentOpen callback. With no document open, the File menu drops its listing entries
 * and the Options and Window menus are absent. Menus are rebuilt while the actions persist, so
 * connections, shortcuts and check states set elsewhere survive every rebuild. SetRecentFiles
 * replaces the numbered recent-file actions and rebuilds the bar so they appear in the File menu.
 */
#include "ui/MainMenus.h"

#include "res/resource.h"
#include "search/ListingText.h"
#include "ui/LocalText.h"
#include "ui/Named.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

// Only the actions are made here. The menu bar waits for Build, which calls documentOpen, so
// whatever that callback reads must exist by then.
CMainMenus::CMainMenus(QMainWindow& window, std::function<bool()> documentOpen)
    : QObject(&window), m_window(window), m_documentOpen(std::move(documentOpen)) {
    BuildActions();
}

QAction* CMainMenus::AddAction(int nCommand, const char* name, const QString& text,
                               const QString& prompt) {
    auto* action = Named(new QAction(text, &m_window), name);
    // A prompt is the status-bar text, then after a line break the tool tip.
    const qsizetype br = prompt.indexOf(QLatin1Char('\n'));
    action->setStatusTip(br < 0 ? prompt : prompt.left(br));
    action->setToolTip(br < 0 ? QString(text).remove(QLatin1Char('&')) : prompt.mid(br + 1));
    // Stored under nCommand, where Action finds it.
    m_mapActions.insert(nCommand, action);
    return action;
}

void CMainMenus::BuildActions() {
    AddAction(ID_FILE_NEW, "ID_FILE_NEW", "&New", "Do a new Lorvane\nDo another Find")
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    AddAction(ID_FILE_SEARCH_AGAIN, "ID_FILE_SEARCH_AGAIN", "&Search Again",
              "Do a new Lorvane starting from the criteria of the active display\nSearch Again")
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    AddAction(ID_FILE_OPEN, "ID_FILE_OPEN", "&Open...",
              "Open an existing Lorvane file\nOpen Lorvane file")
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    AddAction(ID_FILE_SAVE, "ID_FILE_SAVE", "&Save", "Save the active display to file\nSave")
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    AddAction(ID_FILE_SAVE_AS, "ID_FILE_SAVE_AS", "Save &As...",
              "Save the active Lorvane display with a new name\nSave As");
    AddAction(ID_FILE_PRINT, "ID_FILE_PRINT", "&Print...",
              "Print the active Lorvane display\nPrint")
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    AddAction(ID_FILE_PRINT_PREVIEW, "ID_FILE_PRINT_PREVIEW", "Print Pre&view",
              "Display full pages\nPrint Preview");
    AddAction(ID_FILE_PRINT_SETUP, "ID_FILE_PRINT_SETUP", "P&rint Setup...",
              "Change the printer and printing options\nPrint Setup");
    // A disabled placeholder that the File menu shows while there are no recent files.
    AddAction(ID_FILE_MRU_FILE1, "ID_FILE_MRU_FILE1", "Recent File", "Open this document")
        ->setEnabled(false);
    AddAction(ID_APP_EXIT, "ID_APP_EXIT", "E&xit",
              "Quit the application; prompts to save documents\nExit");
    AddAction(ID_VIEW_TOOLBAR, "ID_VIEW_TOOLBAR", "&Toolbar",
              "Show or hide the toolbar\nToggle ToolBar");
    AddAction(ID_VIEW_STATUS_BAR, "ID_VIEW_STATUS_BAR", "&Status Bar",
              "Show or hide the status bar\nToggle StatusBar");
    AddAction(ID_VIEW_PREVIEW, "ID_VIEW_PREVIEW", "Pre&view",
              "Show or hide the preview of the selected line's file\nToggle Preview");
    // Checkable from the start; its first tick is set from the settings by the main window.
    AddAction(ID_VIEW_FIXED_PITCH, "ID_VIEW_FIXED_PITCH", "&Fixed-Pitch Font",
              "Show the listings in the fixed-pitch font\nFixed-Pitch Font")
        ->setCheckable(true);
    AddAction(ID_NEXT_FRAME, "ID_NEXT_FRAME", "&Next Display Frame",
              "Next Display Frame\nNext Frame");
    AddAction(ID_PREV_FRAME, "ID_PREV_FRAME", "&Previous Display Frame",
              "Previous Display Frame\nPrevious Frame");
    AddAction(ID_GOTO_PAGE, "ID_GOTO_PAGE", "Go To Display Page",
              "Select the display page you want displayed\nGoTo Display Page");
    AddAction(IDC_PREFERENCES, "IDC_PREFERENCES", "&Preferences ...",
              "Define Lorvane application preferences");
    AddAction(ID_FILE_FILTERS, "ID_FILE_FILTERS", "&File Filters ...",
              "Define file filters to use during file select");
    AddAction(ID_WINDOW_NEW, "ID_WINDOW_NEW", "&New Window",
              "Open another window for the active document\nNew Window");
    AddAction(ID_WINDOW_CASCADE, "ID_WINDOW_CASCADE", "&Cascade",
              "Arrange windows so they overlap\nCascade Windows");
    AddAction(ID_WINDOW_TILE_HORZ, "ID_WINDOW_TILE_HORZ", "Tile &Horizontally",
              "Arrange windows as non-overlapping tiles\nTile Horizontal");
    AddAction(ID_WINDOW_TILE_VERT, "ID_WINDOW_TILE_VERT", "Tile &Vertically",
              "Arrange windows as non-overlapping tiles\nTile Windows");
    AddAction(ID_WINDOW_ARRANGE, "ID_WINDOW_ARRANGE", "&Arrange Icons",
              "Arrange icons at the bottom of the window\nArrange Icons");
    AddAction(ID_CLOSE_ALL, "ID_CLOSE_ALL", "C&lose All ", "Close All Display Windows\nClose All");
    AddAction(ID_APP_ABOUT, "ID_APP_ABOUT", "&About Lorvane...",
              "Display program information, version number and copyright\nAbout");
    AddAction(IDC_SYNOPSIS, "IDC_SYNOPSIS", "Application Synopsis...",
              "Display synopsis of the Lorvane application");
    AddAction(ID_HELP_CONTENTS, "ID_HELP_CONTENTS", "Contents...",
              "Display Table of Contents of Lorvane's help\nHelp");

    // Off until the active listing holds a line (the idle update turns them on).
    for (int nCommand : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_FILE_SEARCH_AGAIN})
        m_mapActions.value(nCommand)->setEnabled(false);

    // The status bar and toolbar toggles start ticked, to match bars that are visible by default.
    // Preview is only made checkable; its tick comes from the settings later.
    QAction* statusToggle = Action(ID_VIEW_STATUS_BAR);
    statusToggle->setCheckable(true);
    statusToggle->setChecked(true);
    Action(ID_VIEW_TOOLBAR)->setCheckable(true);
    Action(ID_VIEW_TOOLBAR)->setChecked(true);
    Action(ID_VIEW_PREVIEW)->setCheckable(true);
}

QMenu* CMainMenus::BuildFileMenu(bool bDocumentOpen) {
    // Each build makes a new File menu; the actions it holds are shared and outlive it.
    auto* file = new QMenu(QStringLiteral("&File"), &m_window);
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addAction(Action(ID_FILE_NEW));
    if (bDocumentOpen)
        file->addAction(Action(ID_FILE_SEARCH_AGAIN));
    file->addAction(Action(ID_FILE_OPEN));
    if (bDocumentOpen)
        file->addAction(Action(ID_FILE_SAVE_AS));
    file->addSeparator();
    if (bDocumentOpen) {
        file->addAction(Action(ID_FILE_PRINT));
        file->addAction(Action(ID_FILE_PRINT_PREVIEW));
    }
    file->addAction(Action(ID_FILE_PRINT_SETUP));
    file->addSeparator();
    // The placeholder stands in only while no recent file is known.
    if (m_arrRecentActions.isEmpty())
        file->addAction(Action(ID_FILE_MRU_FILE1));
    for (QAction* recent : m_arrRecentActions)
        file->addAction(recent);
    file->addSeparator();
    file->addAction(Action(ID_APP_EXIT));
    return file;
}

void CMainMenus::Build() {
    const bool bDocumentOpen = m_documentOpen();
    // The set chosen is recorded so the main window can tell whether a later change in the
    // document count needs another rebuild.
    m_nMenuSet = bDocumentOpen ? IDR_LORVANETYPE : IDR_MAINFRAME;
    QMenuBar* bar = m_window.menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    // Old menus go through deleteLater rather than immediate deletion, so a rebuild started from
    // inside one of them does not destroy the menu still handling it. Their actions belong to the
    // window and stay alive.
    for (QAction* old : bar->actions()) {
        bar->removeAction(old);
        if (QMenu* menu = old->menu())
            menu->deleteLater();
    }
    bar->addMenu(BuildFileMenu(bDocumentOpen));

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    view->addAction(Action(ID_VIEW_TOOLBAR));
    view->addAction(Action(ID_VIEW_STATUS_BAR));
    view->addAction(Action(ID_VIEW_FIXED_PITCH));
    if (bDocumentOpen) {
        view->addAction(Action(ID_VIEW_PREVIEW));
        view->addSeparator();
        view->addAction(Action(ID_NEXT_FRAME));
        view->addAction(Action(ID_PREV_FRAME));

        QMenu* options = bar->addMenu(QStringLiteral("&Options"));
        options->setObjectName(QStringLiteral("OptionsMenu"));
        options->addAction(Action(IDC_PREFERENCES));
        options->addSeparator();
        options->addAction(Action(ID_FILE_FILTERS));

        QMenu* window = bar->addMenu(QStringLiteral("&Window"));
        window->setObjectName(QStringLiteral("WindowMenu"));
        for (int nCommand : {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ,
                             ID_WINDOW_TILE_VERT, ID_WINDOW_ARRANGE})
            window->addAction(Action(nCommand));
        window->addSeparator();
        window->addAction(Action(ID_CLOSE_ALL));
        // The signal fires on every opening, so the window list is refilled each time. Each
        // build's new Window menu gets its own connection.
        connect(window, &QMenu::aboutToShow, this,
                [this, window] { emit WindowMenuAboutToShow(window); });
    }

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    help->addAction(Action(ID_APP_ABOUT));
    help->addSeparator();
    // The Help entries get mnemonics only in the menu set shown with a document open.
    Action(IDC_SYNOPSIS)
        ->setText(bDocumentOpen ? QStringLiteral("Application &Synopsis...")
                                : QStringLiteral("Application Synopsis..."));
    Action(ID_HELP_CONTENTS)
        ->setText(bDocumentOpen ? QStringLiteral("&Contents...") : QStringLiteral("Contents..."));
    help->addAction(Action(IDC_SYNOPSIS));
    help->addAction(Action(ID_HELP_CONTENTS));
}

void CMainMenus::SetRecentFiles(const QStringList& files) {
    // Keeps at most the first four paths.
    m_arrRecentFiles = files.mid(0, 4);
    // Deleting the previous recent actions also removes them from the current File menu.
    qDeleteAll(m_arrRecentActions);
    m_arrRecentActions.clear();
    for (int i = 0; i < m_arrRecentFiles.size(); ++i) {
        const QString path = m_arrRecentFiles[i];
        // The label shows the name escaped as listings do; "&" is doubled so
        // it is not taken for a mnemonic.
        const QString shown =
            FromLocal(EscapeName(ToLocal(path))).replace('&', QStringLiteral("&&"));
        // The list position becomes the mnemonic, as in "&2 name". The triggered action still
        // requests the unescaped path.
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), &m_window);
        action->setObjectName(QStringLiteral("ID_FILE_MRU_FILE%1").arg(i + 1));
        action->setStatusTip(QStringLiteral("Open this document"));
        connect(action, &QAction::triggered, this,
                [this, path] { emit RecentFileRequested(path); });
        m_arrRecentActions.append(action);
    }
    // The bar is rebuilt so the File menu shows the new actions in place of the placeholder.
    Build();
}
