// lorvane-find's listing on standard output. A listing's lines are final
// once stored, so when someone reads the output as it comes (a pipe, a
// terminal) the lines are written while the run goes on: the first hits show
// at once, and a reader that goes away (`| head -1`) ends the run early. An
// output that is a regular file gets the whole listing once the run ends, in
// large pieces. Writing never allocates, so the listing also goes out after
// memory ran out.
#pragma once

#include "search/LineStore.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

enum class EListingWrite { Written, Failed, BrokenPipe, Terminated };

class CListingStream {
  public:
    // Writes the lines of `store` to `out`; while the run goes on only when
    // `out` is not a regular file.
    CListingStream(const CLineStore& store, std::FILE* out);
    CListingStream(const CListingStream&) = delete;
    CListingStream& operator=(const CListingStream&) = delete;

    // During the run: writes the lines stored since the last write when a
    // piece is full, when nothing was written yet, or when the last write is
    // a moment ago. Does nothing for a regular file or after a failure.
    // Returns false once writing has failed (the run should stop).
    bool WriteWhileRunning();
    // At the end: writes every line not written yet, stopping when the
    // program is asked to end (CConsoleSignals::TerminateFlag).
    EListingWrite WriteRest();

    // True when lines are stored that are not written yet.
    bool HasWaitingLines() const { return m_nNext < m_store.Count() || m_nUsed > 0; }
    // True when the output is a terminal (which the progress line may share).
    bool WritesToTerminal() const { return m_bTerminal; }

    // Why writing failed (a Failed outcome).
    const std::string& Reason() const { return m_strReason; }

  private:
    static constexpr std::size_t kChunkBytes = 1 << 16;

    EListingWrite Fill(bool bFinal);
    EListingWrite Put(const char* data, std::size_t size, bool bFinal);
    EListingWrite Failed(int nErrno);

    const CLineStore& m_store;
    std::FILE* m_pOut;
    int m_fd;
    bool m_bStreaming = false;
    bool m_bTerminal = false;
    std::size_t m_nNext = 0; // the first line not yet in the chunk
    std::size_t m_nUsed = 0; // bytes in the chunk
    std::size_t m_nWritten = 0;
    EListingWrite m_eState = EListingWrite::Written;
    std::string m_strReason;
    std::chrono::steady_clock::time_point m_lastWrite{};
    char m_chunk[kChunkBytes];
};
