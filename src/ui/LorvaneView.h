// The results view of one window: the listing of its document, one Display
// Frame at a time, and the window a search of that document runs in.
#pragma once

#include "search/SearchRun.h"
#include "ui/FramePager.h"
#include "ui/ListingList.h"
#include "ui/RunPacer.h"
#include "ui/ViewSearchHost.h"

#include <QFont>
#include <QWidget>
#include <memory>

class CHitHighlighter;
class CListCommands;
class CListingDelegate;
class CListingModel;
class CLorvaneDocument;
class CPreviewPane;
class CStickyHeader;
class QListView;
class QMenu;
class QModelIndex;
class QPrinter;

// What a new view is given by whoever opens its window.
struct SViewSettings {
    std::string strSettingsFile;  // the active settings file
    int nFrameSize = 0;           // lines in one Display Frame
    CRunPacer::PaneWriter writer; // shows a status pane's text in the main window
};

class CLorvaneView : public QWidget {
    Q_OBJECT
  public:
    // A view of `document`; its searches and frame builds report in the
    // status panes through `settings.writer`. Its first showing starts the
    // document's search (or shows Display Frame 1 of a finished listing).
    CLorvaneView(CLorvaneDocument& document, const SViewSettings& settings,
                 QWidget* parent = nullptr);
    ~CLorvaneView() override;

    // The document shown, its list widget and the list's model.
    CLorvaneDocument& Document() { return m_document; }
    QListView* List() const { return m_pList; }
    CListingModel* Model() const { return m_pModel; }
    // The preview below the list.
    CPreviewPane* Preview() const { return m_pPreview; }
    // A search or a frame build of this view is under way (it pumps events).
    bool IsBusy() const { return m_nBusy > 0; }

    // Gives the band around the list the document's current "Border"; the
    // list takes the room left at the next layout pass. Does not pump events.
    void ApplyBorder();
    // Refills the list with store lines [nFirst, nEnd), reporting progress
    // every tenth. Pumps events; stops when the document is closing.
    void BuildFrame(int nFirst, int nEnd);
    // Panes 1 and 2 report the shown frame.
    void ShowFrameStatus();
    // Whether there is a frame to report: the document has started and its
    // criteria dialog is not open (it has no listing yet).
    bool HasFrameStatus() const;

    // The Display Frame shown and the frame commands.
    CFramePager& Pager() { return m_pager; }

    // The font the list is drawn in (see ListingFont.h), and choosing the
    // fixed-pitch font or the application's: the list is measured again, so
    // its horizontal extent follows the new text width, and
    // ListingFontChanged is emitted when the font changes. Does not pump
    // events.
    QFont ListingFont() const;
    void SetFixedPitchFont(bool bFixedPitch);
    // What the list's rows highlight: the matches of the document's criteria.
    const CHitHighlighter& Highlighter() const { return *m_pHighlighter; }
    // The line above the list naming the file of the top visible hit line.
    CStickyHeader* StickyHeader() const { return m_pStickyHeader; }

    // A double-click on a line while the search runs aborts it; afterwards
    // it opens the line's file in the editor at its line (the "Editor"
    // template), started detached and never waited for; a line that opens
    // nothing beeps. An editor that cannot be started is reported in a
    // message box naming the program and the system's reason. Enter on the
    // selected line and the context menu's "Open in Editor" do the same.
    void OnDblclkList(const QModelIndex& index);
    // The list's context menu for the row `index` (deleted when closed):
    // Open in Editor and the list's commands (see CListCommands).
    QMenu* BuildContextMenu(const QModelIndex& index);
    // Copying lines and paths, opening a line's folder.
    CListCommands& ListCommands() { return *m_pCommands; }

    // Options commands: the Preferences dialog (the view is repainted when
    // it closes, by any button) and the File Filters dialog, both modal and
    // editing this view's document. Pump events while the dialog is shown.
    void OnPreferences();
    void OnFileFilters();

    // Printing the whole listing, every Display Frame of it, 60 store lines
    // to a page.
    // Print: the print dialog, then the chosen pages on the printer chosen in
    // it; a printer that fails is reported in a message box. Pumps events
    // while the dialog is shown.
    void OnFilePrint(QPrinter& printer);
    // Print Preview: every page on `printer`'s sheets in a preview window that
    // opens with `nPreviewPages` pages side by side (1 or 2); the number shown
    // when it closes goes back into `nPreviewPages`. Nothing happens for an
    // empty listing. Pumps events while the window is shown.
    void OnFilePrintPreview(QPrinter& printer, int& nPreviewPages);

  signals:
    // The frame commands' enable states may have changed.
    void StateChanged();
    // A search or frame build of this view has ended (a close accepted
    // meanwhile may happen now).
    void BusyEnded();
    // The Preferences dialog saved new preferences for the document.
    void PreferencesSaved();
    // The list is drawn in `font` from now on.
    void ListingFontChanged(const QFont& font);

  protected:
    // Enter on the list opens the selected line.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The first time the view is shown, its search is posted to start once
    // the event loop is idle (never from inside a paint).
    void showEvent(QShowEvent* event) override;
    // Once the document has started, a size change fits the band to the
    // "Border" of the moment (a changed preference shows then).
    void resizeEvent(QResizeEvent* event) override;

  private:
    void OnFirstDraw();
    // The search entry: shows the criteria dialog once per document (a
    // document that repeats a search starts it with that search's criteria)
    // and runs the search. Pumps events for the whole run.
    void StartSearch();
    // Directory mode: the start directory dialog (see StartDirChoiceFor),
    // whose answer (or its cancel) goes into the criteria before the run;
    // its path is remembered.
    void AskStartDirectory();
    // Remembers `strPath` (if any) as the last path, in the document and the
    // settings file.
    void RememberLastPath(const std::string& strPath);
    // Places the list inside the border band and lays it out again. (Its
    // horizontal extent follows the widest line shown, as rows are added.)
    void LayoutList();
    // Reports a frame build's progress and lets events through.
    void ShowFrameProgress(int nPercent);
    // Works out the document's page count
    // (m_nPrintPages) and starts each job with every page chosen; with
    // `bDialog` it then shows the print dialog on `printer`, offering the pages
    // 1 .. m_nPrintPages. Returns false (nothing is to be printed or
    // previewed, nothing is said) for an empty listing or a cancelled dialog.
    // Pumps events while the dialog is shown.
    bool OnPreparePrinting(QPrinter& printer, bool bDialog);
    // The store line at `nIndex` was appended by the run.
    void OnLineAppended(int nIndex);
    // Shows the rows stored since the last flush, widens the list's extent
    // to the widest line shown and lays the list out.
    void FlushRows();
    // Widens the extent to the widest of the shown rows [nFirstRow, nEndRow).
    void MeasureRows(int nFirstRow, int nEndRow);
    void ShowFrame(int nFrame, bool bSelectLast);
    void EnterBusy();
    void LeaveBusy();
    // A pump of a frame build: events let through with the wait cursor lifted.
    void PumpWithCursorLifted();

    CLorvaneDocument& m_document;
    std::string m_strSettingsFile; // the active settings file
    CViewSearchHost m_host;        // what the view's searches show

    CSearchRun m_run;
    CListingModel* m_pModel;
    CListingDelegate* m_pDelegate;
    CListingList* m_pList;
    CListCommands* m_pCommands;
    CPreviewPane* m_pPreview;
    int m_nFrameSize;
    int m_nPendingRows = 0;
    int m_nMaxLinePixels = 0;           // width of the widest line of the shown frame
    qreal m_arrAsciiWidths[128] = {-1}; // the list font's advance of each ASCII character
    qreal m_dWidestAscii = 1;
    int m_nBusy = 0;
    bool m_bAskingCriteria = false; // the criteria dialog of StartSearch is open
    bool m_bFirstDraw = true;
    CFramePager m_pager;
    std::unique_ptr<CHitHighlighter> m_pHighlighter;
    CStickyHeader* m_pStickyHeader;
    QFont m_fontProportional; // the list's font without Fixed-Pitch Font
};
