// The main window: the menu bar, toolbar and three-pane status bar around
// the area that holds one child window per view. Its commands live in
// classes of their own (menus, window, file and print commands); the main
// window builds them and routes each action.
#pragma once

#include <QMainWindow>
#include <string>

class CDocManager;
class CFileCommands;
class CLorvaneView;
class CMainMenus;
class CPrintCommands;
class CStatusBarPanes;
class CWindowCommands;
class QAction;
class QLabel;
class QMdiArea;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    // `strSettingsFile`: the active settings file ("Last Window Data");
    // `strDefaultSettingsFile`: where the toolbar state goes.
    CMainFrame(std::string strSettingsFile, std::string strDefaultSettingsFile);
    ~CMainFrame() override;

    // The area of the child windows and the open documents shown in it.
    QMdiArea* MdiArea() const { return m_pMdiArea; }
    CDocManager& Docs() { return *m_pDocs; }
    // The command classes: the actions and menus, the file commands and the
    // print commands with the session's printer.
    CMainMenus& Menus() { return *m_pMenus; }
    CFileCommands& Files() { return *m_pFiles; }
    CPrintCommands& Printing() { return *m_pPrint; }
    // The action of command `nCommand` (e.g. ID_FILE_NEW), or nullptr.
    QAction* Action(int nCommand) const;
    // Status pane 0, 1 or 2, and writing one (another number is ignored).
    QLabel* StatusPane(int nPane) const;
    void SetStatusText(int nPane, const QString& text);

    // The view of the active child window, or nullptr.
    CLorvaneView* ActiveView() const;
    // Refreshes the enable states of the view commands and, when no search or
    // frame build is under way, the frame status of the active view (what
    // the program does whenever it is idle).
    void UpdateCommands();

    // Writes "Last Window Data" to the active settings file.
    void SaveWindowPlacement();
    // Shows or hides the toolbar and the status bar; the View menu's ticks
    // follow.
    void ShowBars(bool bToolBar, bool bStatusBar);

  protected:
    // Saves the placement and the toolbar layout, then closes every document;
    // a document whose search runs keeps the window open.
    void closeEvent(QCloseEvent* event) override;
    // Keeps the title the active window's (the MDI area retitles the main
    // window of its own accord when a window is maximized).
    void changeEvent(QEvent* event) override;
    // While a search or frame build runs, pane 0 carries its progress: the
    // toolbar's hover prompts do not cover it.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Routes every command's action to the view or the command class that
    // carries it out.
    void ConnectCommands();
    void BuildToolBar();
    // Restores the toolbar layout saved under "BarState".
    void RestoreBarState();
    void OnDocumentsChanged(int nCount);
    void UpdateTitle();
    bool AnyDocumentBusy() const;

    std::string m_strSettingsFile;
    std::string m_strDefaultSettingsFile;
    QMdiArea* m_pMdiArea;
    CDocManager* m_pDocs = nullptr;
    CMainMenus* m_pMenus = nullptr;
    CWindowCommands* m_pWindows = nullptr;
    CFileCommands* m_pFiles = nullptr;
    CPrintCommands* m_pPrint = nullptr;
    CStatusBarPanes* m_pPanes = nullptr;
    QToolBar* m_pToolBar = nullptr;
    bool m_bExitPending = false; // exit waits for a frame build to unwind
};
