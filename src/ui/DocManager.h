// The open documents: File New, more windows on a document, the close guard
// and closing them all.
#pragma once

#include "display/DisplayFrames.h"
#include "ui/RunPacer.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class CChildFrame;
class CLorvaneDocument;
class QMdiArea;
class QWidget;

class CDocManager : public QObject {
    Q_OBJECT
  public:
    // `strSettingsFile` is read by every new document's preference load;
    // `writer` shows status pane texts in the main window (searches, frame
    // builds and file reads report there).
    CDocManager(QMdiArea& area, std::string strSettingsFile, CRunPacer::PaneWriter writer);
    ~CDocManager() override;

    // A new search document titled Lorvane1, Lorvane2, ... with its preference
    // load done, shown in a new window. Returns the document.
    CLorvaneDocument* NewDocument();
    // Another window on `document`.
    CChildFrame* NewWindow(CLorvaneDocument& document);

    // A new document read from the result file `path` (preferences loaded
    // first), titled with the file's name and shown in a new window that
    // builds Display Frame 1. The document stays busy while it is read, which
    // pumps events. On failure the reader's message or the load report
    // ("Failed to open document.", the path and the system's reason) has been
    // shown, no document remains, and nullptr is returned.
    CLorvaneDocument* OpenDocument(const std::string& path);
    // Writes the whole listing of `document` to `path` as a result file.
    // Success: the document is not modified, named after the file and
    // titled with its name; true. Failure: the save report ("Failed to save
    // document.", the path and the system's reason) has been shown; an old
    // file at `path` is as it was; false. Does not pump events.
    bool SaveDocument(CLorvaneDocument& document, const std::string& path);

    // The close guard: refuses (with its message) while the document's search
    // runs; otherwise marks the document as closing and lets it go.
    bool SaveModified(CLorvaneDocument& document);
    // Program exit: refused as a whole (the close guard's message shown)
    // while a document searches; otherwise every document closes, one busy
    // with a frame build once that has unwound. True when none is left.
    bool CloseAllDocuments();
    // Close All: closes every document whose search is not running (a busy
    // one once its frame build has unwound); a searching one stays and the
    // close guard's message says why.
    void CloseAll();
    // Whether a close was accepted for a document that is still busy.
    bool HasDeferredCloses() const;

    // Lines in one Display Frame of every window opened from now on.
    void SetDisplayFrameSize(int nLines) { m_nDisplayFrameSize = nLines; }

    int Count() const { return static_cast<int>(m_arrDocuments.size()); }
    CLorvaneDocument* Document(int i) const {
        return m_arrDocuments[static_cast<std::size_t>(i)].get();
    }

  signals:
    // The number of open documents changed.
    void DocumentsChanged(int nCount);
    // A result file was opened or saved: it goes to the top of the recent
    // files.
    void ResultFileUsed(const QString& path);

  private:
    // Whether `frame` may close (each window's close guard); the last window
    // of a document asks the close guard, and a closing document is
    // forgotten. Another window of the document closes unless `bViewBusy`.
    bool CanCloseFrame(CChildFrame& frame, bool bViewBusy);
    // Closes `document` now if a close was accepted while it was busy and it
    // is busy no more.
    void CloseIfRequested(CLorvaneDocument& document);
    void Forget(CLorvaneDocument& document);
    // Titles the windows of `document`: its title, with ":n" when it has
    // several.
    void UpdateTitles(CLorvaneDocument& document);
    CLorvaneDocument* FirstSearching() const;
    void CloseOrDefer(CLorvaneDocument& document);

    QMdiArea& m_area;
    std::string m_strSettingsFile;
    CRunPacer::PaneWriter m_writer;
    std::vector<std::shared_ptr<CLorvaneDocument>> m_arrDocuments;
    int m_nNextNumber = 1;
    int m_nDisplayFrameSize = kDisplayFrameSize;
};
