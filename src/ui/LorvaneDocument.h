// A document of the desktop program: the engine's document with its title
// and the windows that show it.
#pragma once

#include "search/LorvaneDoc.h"

#include <QList>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

class CChildFrame;

class CLorvaneDocument {
  public:
    explicit CLorvaneDocument(QString strTitle) : m_strTitle(std::move(strTitle)) {}

    CLorvaneDoc& Doc() { return m_doc; }
    const QString& Title() const { return m_strTitle; }
    void SetTitle(QString strTitle) { m_strTitle = std::move(strTitle); }
    // The result file the document was read from or last saved to; empty
    // for a search that was never saved.
    const std::string& PathName() const { return m_strPathName; }
    void SetPathName(std::string strPath) { m_strPathName = std::move(strPath); }
    QList<CChildFrame*>& Frames() { return m_arrFrames; }
    // The criteria of the search this document repeats (File > Search
    // Again), which its criteria and start directory dialogs start with;
    // nothing for a new search.
    const std::optional<SSearchCriteria>& RepeatedCriteria() const { return m_repeated; }
    void SetRepeatedCriteria(SSearchCriteria criteria) { m_repeated = std::move(criteria); }
    // When the listing was made: its search's start, or the time its result
    // file was last written. A file changed later may no longer hold what
    // the listing shows. Unset when not known.
    using TimePoint = std::chrono::system_clock::time_point;
    const std::optional<TimePoint>& SearchStart() const { return m_searchStart; }
    void SetSearchStart(std::optional<TimePoint> when) { m_searchStart = when; }

    // An operation that pumps events (a search, a frame build, a file read)
    // holds the document busy; a busy document is never destroyed under it.
    void EnterBusy() { ++m_nBusy; }
    void LeaveBusy() { --m_nBusy; }
    bool IsBusy() const { return m_nBusy > 0; }
    // A double-click asked the document's running search to stop (the
    // search's window tells the run at its next pump).
    void AskToStop(bool bStop) { m_bStopAsked = bStop; }
    bool IsStopAsked() const { return m_bStopAsked; }
    // A close was accepted while the document was busy; it happens once the
    // busy operation has unwound.
    void RequestClose() { m_bCloseRequested = true; }
    bool IsCloseRequested() const { return m_bCloseRequested; }

  private:
    CLorvaneDoc m_doc;
    QString m_strTitle;
    std::string m_strPathName;
    QList<CChildFrame*> m_arrFrames;
    std::optional<SSearchCriteria> m_repeated;
    std::optional<TimePoint> m_searchStart;
    int m_nBusy = 0;
    bool m_bCloseRequested = false;
    bool m_bStopAsked = false;
};
