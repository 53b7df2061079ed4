// The main window: menus, toolbar, the three-pane status bar and the area
// that holds one child window per view.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <memory>
#include <string>

class CDocManager;
class CLorvaneView;
class CStatusBarPanes;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    // `strSettingsFile`: the active settings file ("Last Window Data");
    // `strDefaultSettingsFile`: where the toolbar state goes.
    CMainFrame(std::string strSettingsFile, std::string strDefaultSettingsFile);
    ~CMainFrame() override;

    QMdiArea* MdiArea() const { return m_pMdiArea; }
    CDocManager& Docs() { return *m_pDocs; }
    // The action of command `nCommand` (e.g. ID_FILE_NEW), or nullptr.
    QAction* Action(int nCommand) const { return m_mapActions.value(nCommand); }
    // 128 while no document is open, 129 while one is.
    int MenuSet() const { return m_nMenuSet; }
    QLabel* StatusPane(int nPane) const;
    void SetStatusText(int nPane, const QString& text);
    // Shows the recent result files in the File menu.
    void SetRecentFiles(const QStringList& files);

    // The view of the active child window, or nullptr.
    CLorvaneView* ActiveView() const;
    // Refreshes the enable states of the view commands and, when no search or
    // frame build is under way, the frame status of the active view (what
    // the program does whenever it is idle).
    void UpdateCommands();

    // Save: the active document to the file it came from or was saved to;
    // one never saved goes to Save As.
    void OnFileSave();
    // Save As: the active document to a file chosen in a file dialog.
    void OnFileSaveAs();
    // Asks for a file in a file dialog: an existing one to open, or a name
    // to save to. Empty when cancelled.
    QString ChooseFile(bool bSave, const QString& strStart);

    // The printer that Print and Print Preview use for the rest of the
    // session: the default printer (or a PDF file when there is none) until
    // Print Setup chooses another.
    QPrinter& Printer();
    // Print Setup: the print dialog on the session's printer, to choose the
    // printer and its page setup. Pumps events while it is shown.
    void OnFilePrintSetup();
    // The pages Print Preview shows side by side when it opens; a preview
    // keeps the number it was closed with ("PreviewPages").
    int PreviewPages() const { return m_nPreviewPages; }
    void SetPreviewPages(int nPages) { m_nPreviewPages = nPages; }

    // Writes "Last Window Data" to the active settings file.
    void SaveWindowPlacement();
    // Restores the toolbar layout saved under "BarState".
    void RestoreBarState();
    // Shows or hides the toolbar and the status bar; the View menu's ticks
    // follow.
    void ShowBars(bool bToolBar, bool bStatusBar);

    // "Lorvane - <name>" for the active window ("Lorvane - [<name>]" while it
    // is maximized), "Lorvane" with no window open.
    QString TitleText() const;
    // Overlaps the open windows, each title bar below the one before, each
    // at least half the area high; the active one on top.
    void CascadeWindows();

  signals:
    void FileNewRequested();
    void FileOpenRequested();
    void RecentFileRequested(const QString& path);
    void AboutRequested();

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
    void BuildActions();
    QAction* AddAction(int nCommand, const char* name, const QString& text, const QString& prompt);
    void BuildMenus();
    QMenu* BuildFileMenu(bool bDocumentOpen);
    void BuildToolBar();
    void OnDocumentsChanged(int nCount);
    void TileWindows(Qt::Orientation orientation);
    void UpdateTitle();
    // The numbered list of open windows at the end of the Window menu, the
    // current one ticked: the first nine, or the first eight and the
    // current one; past nine windows "More Windows..." follows.
    void FillWindowList(QMenu* menu);
    // "More Windows...": every window in a list, the current one selected;
    // OK activates the one chosen. Pumps events while the dialog is shown.
    void OnMoreWindows();
    // The active child window, or while the main window is not active the
    // one that was active last; nullptr with none open.
    QMdiSubWindow* CurrentWindow() const;
    // Brings `window` back from minimized and makes it the active window.
    void ActivateWindow(QMdiSubWindow* window);
    bool AnyDocumentBusy() const;

    std::string m_strSettingsFile;
    std::string m_strDefaultSettingsFile;
    QMdiArea* m_pMdiArea;
    CDocManager* m_pDocs;
    QHash<int, QAction*> m_mapActions;
    QList<QAction*> m_arrRecentActions;
    QStringList m_arrRecentFiles;
    CStatusBarPanes* m_pPanes = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QList<QAction*> m_arrWindowActions;
    int m_nMenuSet = 0;
    bool m_bExitPending = false;          // exit waits for a frame build to unwind
    std::unique_ptr<QPrinter> m_pPrinter; // made when first asked for
    int m_nPreviewPages = 1;
};
