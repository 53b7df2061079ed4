// Reader threads that open, check and read the next files of a Search File
// list ahead of the run, in list order, each into a ring of memory of its
// own, the rings together within a fixed budget. The run takes each file's
// outcome in order (WaitFor) and matches it in its own thread; the texts of
// the files before it go back to the rings. A file too large for its
// reader's ring is left to the run, which reads it itself.
#pragma once

#include "search/FileReader.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

inline constexpr std::size_t kReadAheadBudget = 64u << 20; // bytes read ahead at most

// The reader threads a run uses unless told: the online cores, at most 4.
int DefaultReaderThreads();

class CReadAhead {
  public:
    // Starts `nThreads` threads reading the files `arrFiles` (full paths) in
    // order, each text checked by `probe`; files above `nMaxFileSize` bytes
    // are TooLarge. The readers' rings share `nBudget` bytes equally, so
    // however many readers there are, they hold at most that much; a file
    // whose text (and its two NUL bytes) does not fit in a ring is given
    // the outcome ForTheRun without being read. IsRunning() tells whether
    // the threads could be started.
    CReadAhead(const std::vector<std::string>& arrFiles, int nThreads,
               std::size_t nBudget = kReadAheadBudget, long nMaxFileSize = kMaxFileSize,
               const SReadProbe& probe = {});
    // Stops the readers (Stop).
    ~CReadAhead();
    CReadAhead(const CReadAhead&) = delete;
    CReadAhead& operator=(const CReadAhead&) = delete;

    bool IsRunning() const { return m_pShared != nullptr; }

    // The outcome of list entry `nIndex`, waiting at most `wait` for it;
    // nullptr when it is not read yet. The entries asked for never go back:
    // asking for `nIndex` hands the texts of the entries before it back to
    // the readers, so the outcome stays valid until the next call. The run
    // asks for no entry whose name is refused (IsSearchableName): readers
    // skip those. Does not pump.
    const SFileRead* WaitFor(std::size_t nIndex, std::chrono::milliseconds wait);

    // Stops the readers at once. A reader in the middle of a system call is
    // not waited for: it ends on its own when the call returns, and the
    // memory it reads into is freed then.
    void Stop();

    // Waits until every reader thread of every read-ahead has ended, the
    // ones Stop left in a system call included.
    static void WaitForAllReaders();

  private:
    struct SShared;
    class CReader; // one reader thread's work
    // Tells the readers the run has reached entry `nIndex`.
    void Reached(std::size_t nIndex);
    static void ReaderLoop(std::shared_ptr<SShared> pShared, std::size_t nThread);

    std::shared_ptr<SShared> m_pShared;
    std::vector<std::thread> m_arrThreads;
};
