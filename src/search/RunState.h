// The live state of one search run: whether it is between its header block
// and its closing lines, and why it ends. There is one reason: the stop
// checks of the scan read it and the run's summary reports it.
#pragma once

// Why a run ended.
enum class ERunEnd {
    Done,        // every file was searched (or there was none to search)
    LineLimit,   // the listing reached its line limit
    Aborted,     // the user stopped it (the start directory dialog cancelled too)
    Refused,     // the Lorvane could not be compiled (the element limit)
    OutOfMemory, // memory ran out ("Memory Limit Reached!" or "Out-of-Memory!")
};

class CRunState {
  public:
    // True while the run is between its header block and its closing lines.
    bool IsSearching() const { return m_bSearching; }
    void SetSearching(bool bSearching) { m_bSearching = bSearching; }

    // The run ends for `eReason`. A weightier reason already given stays:
    // memory running out outweighs the rest, then a refused Lorvane, then
    // the user's stop, then the line limit (the order of the enum).
    void Stop(ERunEnd eReason) {
        if (eReason > m_eEnd)
            m_eEnd = eReason;
    }
    // True once the run must end early (for any reason).
    bool IsStopped() const { return m_eEnd != ERunEnd::Done; }
    bool IsAborted() const { return m_eEnd == ERunEnd::Aborted; }
    ERunEnd End() const { return m_eEnd; }

  private:
    bool m_bSearching = false;
    ERunEnd m_eEnd = ERunEnd::Done;
};
