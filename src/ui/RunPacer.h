// Paces what a long operation of a view shows while it pumps events: the
// status panes are written at most once a pacing interval with their latest
// text, events are let through at most that often, and the wait cursor
// reaches the toolkit only when a real pump or the end of the operation
// needs it changed.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

class CRunPacer {
  public:
    using PaneWriter = std::function<void(int nPane, const QString& text)>;

    // `writer` shows a pane's text in the status bar.
    explicit CRunPacer(PaneWriter writer);
    ~CRunPacer();
    CRunPacer(const CRunPacer&) = delete;
    CRunPacer& operator=(const CRunPacer&) = delete;

    // Operations that pump nest; while one is under way pane writes are
    // kept and shown at the next due pump. The outermost end shows them.
    void BeginPacing();
    void EndPacing();

    // Writes pane 0, 1 or 2: at once when no operation is under way,
    // else at the next due pump or the end of the operation.
    void SetStatusText(int nPane, std::string_view text);
    // Shows the panes written since the last time they were shown.
    void FlushStatus();

    // True when the last pump is at least a pacing interval ago (and the
    // clock restarts): the caller lets events through now. The first call of
    // an operation is always due.
    bool PumpDue();

    // Counts wait cursor requests. Turning it on shows it at once; turning
    // it off takes effect at ApplyWaitCursor (a real pump, the end of an
    // operation), so the off/on pair around a skipped pump costs nothing.
    void SetWaitCursor(bool bOn);
    // Makes the toolkit's override cursor match the requests (off while a
    // box opened without waiting is shown).
    void ApplyWaitCursor();
    // A real pump (call it when PumpDue said so): shows the panes, lifts the
    // wait cursor if the operation turned it off, lets every waiting event
    // through; a message box one of them asks for opens without waiting.
    // May re-enter.
    void LetEventsThrough();

    // The pacing interval in milliseconds (40 by default; tests that need a
    // pump at every call set 0).
    static void SetIntervalMs(int nMs);

  private:
    PaneWriter m_writer;
    std::string m_arrPanes[3]; // bytes, shown through DisplayText
    bool m_arrDirty[3] = {};
    int m_nPacing = 0;
    QElapsedTimer m_sincePump;
    int m_nWaitRequests = 0;
    bool m_bWaitShown = false;
};
