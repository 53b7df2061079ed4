#include "search/ReadAhead.h"

#include "platform/LargeBuffer.h"
#include "platform/Paths.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <unistd.h>

namespace {

// Files that may be read ahead of the one the run waits for.
constexpr std::size_t kFilesAhead = 256;
// A reader that is a whole window ahead sleeps until the run has taken this
// many more entries, not one by one.
constexpr std::size_t kWindowWakeStep = kFilesAhead / 4;
// A ring starts again at its beginning once its texts reach this far and the
// next one fits there: while the run keeps up, the texts stay in the few
// megabytes the caches hold and the rest of the ring is never touched.
constexpr std::size_t kRingWrapMark = 2u << 20;

// The run sleeps until the entry it waits for and this many after it are
// read (or a reader rests): it wakes once for a batch, not once a file.
constexpr std::size_t kRunWakeBatch = 32;

constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

enum class EReaderState {
    Idle, // not in a system call: sees a stop at once
    Busy, // in an open or a read
    Done, // about to end
};

std::atomic<int> s_nLiveReaders{0};

// One reader's memory: the texts it has read, in its list order, handed back
// in the same order, so the ring is a queue. Only its reader touches it.
class CTextRing {
  public:
    bool Allocate(std::size_t nBytes) {
        if (!m_memory.Allocate(nBytes))
            return false;
        m_nRing = nBytes;
        return true;
    }
    // Whether a text of `nSize` bytes fits in the ring at all.
    bool Holds(std::size_t nSize) const { return nSize <= m_nRing; }
    // Room for `nSize` bytes after the texts in use, for entry `nIndex`;
    // nullptr when there is none yet.
    char* Place(std::size_t nIndex, std::size_t nSize) {
        std::size_t nOffset = 0;
        if (m_nPlaces > 0) {
            const SPlace& first = m_arrPlaces[m_nFirst];
            const SPlace& last = m_arrPlaces[(m_nFirst + m_nPlaces - 1) % kFilesAhead];
            const std::size_t nEnd = last.nOffset + last.nSize;
            if (last.nOffset >= first.nOffset) {
                if (nEnd >= std::min(kRingWrapMark, m_nRing) && nSize <= first.nOffset)
                    nOffset = 0;
                else if (nEnd + nSize <= m_nRing)
                    nOffset = nEnd;
                else if (nSize <= first.nOffset)
                    nOffset = 0;
                else
                    return nullptr;
            } else if (nEnd + nSize <= first.nOffset) {
                nOffset = nEnd;
            } else {
                return nullptr;
            }
        }
        m_arrPlaces[(m_nFirst + m_nPlaces) % kFilesAhead] = SPlace{nIndex, nOffset, nSize};
        ++m_nPlaces;
        return m_memory.Data() + nOffset;
    }
    // Hands back the text of the entry placed last.
    void RemoveLast() {
        if (m_nPlaces > 0)
            --m_nPlaces;
    }
    // Hands back the texts of the entries before `nIndex`.
    void ReleaseBefore(std::size_t nIndex) {
        while (m_nPlaces > 0 && m_arrPlaces[m_nFirst].nIndex < nIndex) {
            m_nFirst = (m_nFirst + 1) % kFilesAhead;
            --m_nPlaces;
        }
    }
    // The entry whose release frees about half the texts in use.
    std::size_t HalfwayIndex() const {
        return m_nPlaces == 0 ? 0
                              : m_arrPlaces[(m_nFirst + (m_nPlaces - 1) / 2) % kFilesAhead].nIndex;
    }

  private:
    struct SPlace {
        std::size_t nIndex = 0;
        std::size_t nOffset = 0;
        std::size_t nSize = 0;
    };
    CLargeBuffer m_memory;
    std::size_t m_nRing = 0;
    std::vector<SPlace> m_arrPlaces = std::vector<SPlace>(kFilesAhead);
    std::size_t m_nFirst = 0;
    std::size_t m_nPlaces = 0;
};

} // namespace

int DefaultReaderThreads() {
    const long nCores = ::sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<int>(std::clamp(nCores, 1L, 4L));
}

// Each reader takes the next entry of the list that no reader has taken and
// reads it into its own ring, so no reader waits for another and a large file
// holds up only its own reader; the run takes the outcomes in list order.
// The hand-over is lock-free: a reader fills an entry's slot and then
// publishes its index; the run publishes the entry it has reached. Locks and
// sleeps happen only when one side must wait for the other.
struct CReadAhead::SShared {
    struct SSlot {
        std::atomic<std::size_t> nIndex{kNoIndex};
        SFileRead read;
    };
    struct SReader {
        std::atomic<std::size_t> nNext{kNoIndex}; // at or below the entry it reads
        CTextRing ring;
        std::atomic<EReaderState> eState{EReaderState::Idle};
        std::atomic<std::size_t> nWakeAt{kNoIndex}; // sleeping until the run reaches it
    };

    // Entries before this one go back to the readers.
    std::size_t Taken() const { return nTaken.load(); }
    bool IsRead(std::size_t nIndex) const {
        return arrSlots[nIndex % kFilesAhead].nIndex.load() == nIndex;
    }
    // Every entry before this one is read.
    std::size_t ReadBefore() const {
        std::size_t nBefore = nNextClaim.load();
        for (const SReader& reader : arrReaders)
            nBefore = std::min(nBefore, reader.nNext.load());
        return nBefore;
    }
    // Whether the run, sleeping on entry `nIndex`, should wake: a batch is
    // read, or its entry is and a reader rests (so the batch may wait long).
    bool RunMayGoOn(std::size_t nIndex) const {
        return ReadBefore() > nRunWakeAt.load() || (IsRead(nIndex) && nResting.load() > 0);
    }
    // Wakes the run if it sleeps and may go on; only one reader does.
    void WakeRunIfDue() {
        std::size_t nWaitsFor = nRunWaitsFor.load();
        if (nWaitsFor != kNoIndex && RunMayGoOn(nWaitsFor) &&
            nRunWaitsFor.compare_exchange_strong(nWaitsFor, kNoIndex)) {
            std::lock_guard lock(runMutex);
            runWake.notify_one();
        }
    }

    std::vector<std::string> arrFiles;
    long nMaxFileSize = kMaxFileSize;
    SReadProbe probe;
    std::vector<SReader> arrReaders;
    std::vector<SSlot> arrSlots = std::vector<SSlot>(kFilesAhead);

    std::atomic<bool> bStop{false};
    std::atomic<std::size_t> nNextClaim{0}; // the next entry no reader has taken
    std::atomic<std::size_t> nTaken{0};     // the entry the run waits for or works on
    std::atomic<unsigned> nRunSteps{0};     // moves with nTaken and Stop: readers sleep on it
    std::atomic<std::size_t> nRunWaitsFor{kNoIndex}; // the entry the run sleeps on
    std::atomic<std::size_t> nRunWakeAt{kNoIndex};   // and the entry read after it that wakes it
    std::atomic<int> nResting{0};                    // readers asleep or ended

    std::mutex runMutex;
    std::condition_variable runWake; // the entry the run waits for is read
};

CReadAhead::CReadAhead(const std::vector<std::string>& arrFiles, int nThreads, std::size_t nBudget,
                       long nMaxFileSize, const SReadProbe& probe) {
    if (nThreads < 1 || arrFiles.empty())
        return;
    auto pShared = std::make_shared<SShared>();
    // The budget is shared out, so many readers never hold more than one
    // would. Pages of a ring that no text reaches are never touched.
    const std::size_t nReaderCount = static_cast<std::size_t>(nThreads);
    const std::size_t nRing = std::max<std::size_t>(nBudget / nReaderCount, 2);
    pShared->arrReaders = std::vector<SShared::SReader>(nReaderCount);
    for (SShared::SReader& reader : pShared->arrReaders) {
        if (!reader.ring.Allocate(nRing))
            return;
    }
    pShared->arrFiles = arrFiles;
    pShared->nMaxFileSize = nMaxFileSize;
    pShared->probe = probe;
    m_pShared = pShared;
    for (std::size_t nThread = 0; nThread < nReaderCount; ++nThread) {
        try {
            s_nLiveReaders.fetch_add(1);
            m_arrThreads.emplace_back(ReaderLoop, pShared, nThread);
        } catch (const std::system_error&) {
            // The entries of a reader that could not start would never be
            // read: with fewer threads than asked for, the run reads alone.
            s_nLiveReaders.fetch_sub(1);
            for (std::size_t n = nThread; n < nReaderCount; ++n)
                pShared->arrReaders[n].eState = EReaderState::Done;
            Stop();
            return;
        }
    }
}

CReadAhead::~CReadAhead() {
    Stop();
}

// One reader thread: it claims entries in turn, opens and reads each into
// its ring and hands it over in its slot, sleeping while it is too far ahead
// of the run or its ring is full.
class CReadAhead::CReader {
  public:
    CReader(SShared& shared, std::size_t nThread)
        : m_s(shared), m_self(shared.arrReaders[nThread]) {}

    // Reads entries until none is left or the run stops.
    void Run() {
        const std::size_t nFiles = m_s.arrFiles.size();
        for (;;) {
            // What this reader is about to take is never below what the
            // run may count as read.
            m_self.nNext = m_s.nNextClaim.load();
            const std::size_t nIndex = m_s.nNextClaim.fetch_add(1);
            if (nIndex >= nFiles || m_s.bStop)
                break;
            m_self.nNext = nIndex;
            if (!ReadEntry(nIndex))
                break;
        }
        m_self.nNext = kNoIndex;
        ++m_s.nResting;
        m_s.WakeRunIfDue();
    }

  private:
    // Reads entry `nIndex` and hands it over; false when the run stopped.
    bool ReadEntry(std::size_t nIndex) {
        const SSplitPath split = SplitAtLastSlash(m_s.arrFiles[nIndex]);
        // The run asks for no entry with a refused name.
        if (!IsSearchableName(split.strName))
            return true;
        if (nIndex >= m_s.Taken() + kFilesAhead &&
            !SleepUntilTaken(nIndex + kWindowWakeStep - kFilesAhead + 1))
            return false;
        if (!EnterCall())
            return false;
        SFileRead read;
        CFileHandle file = m_reader.Open(split.strDir, split.strName, m_s.nMaxFileSize, read);
        if (!LeaveCall())
            return false;
        const std::size_t nSize = static_cast<std::size_t>(read.nLength) + 2;
        // A file larger than this reader's share of the budget is read by
        // the run, into its own buffer.
        if (read.eResult == EFileRead::Read && !m_self.ring.Holds(nSize)) {
            read.eResult = EFileRead::ForTheRun;
            file.Close();
        }
        if (read.eResult == EFileRead::Read && !ReadText(nIndex, nSize, file, read))
            return false;
        SShared::SSlot& slot = m_s.arrSlots[nIndex % kFilesAhead];
        slot.read = std::move(read);
        slot.nIndex = nIndex;
        m_self.nNext = m_s.nNextClaim.load();
        m_s.WakeRunIfDue();
        return true;
    }

    // Reads the opened file of entry `nIndex` (`nSize` bytes with its two
    // NULs) into the ring and probes it; false when the run stopped.
    bool ReadText(std::size_t nIndex, std::size_t nSize, CFileHandle& file, SFileRead& read) {
        CTextRing& ring = m_self.ring;
        char* text = nullptr;
        for (;;) {
            ring.ReleaseBefore(m_s.Taken());
            if ((text = ring.Place(nIndex, nSize)) != nullptr ||
                !SleepUntilTaken(ring.HalfwayIndex() + 1))
                break;
        }
        if (text == nullptr || !EnterCall())
            return false;
        CFileReader::ReadText(file, text, read);
        file.Close();
        if (!LeaveCall())
            return false;
        // The text is checked while it is still in this core's cache; a
        // file that cannot hold a hit gives its room back.
        if (read.eResult == EFileRead::Read) {
            EFileRead eProbed = ProbeText(m_s.probe, read.pText, read.nRead);
            if (eProbed == EFileRead::Read && m_s.probe.pPcre) {
                // A pattern's search may take a while: like a system call,
                // Stop does not wait for it (the probe ends at its next
                // piece, and the pattern it shares lives on until then).
                if (!EnterCall())
                    return false;
                if (!m_pPcreArea)
                    m_pPcreArea = std::make_unique<CPcreWorkArea>(*m_s.probe.pPcre);
                eProbed = ProbePcreText(m_s.probe, *m_pPcreArea, read,
                                        [this] { return m_s.bStop.load(); });
                if (!LeaveCall())
                    return false;
            }
            if (eProbed != EFileRead::Read) {
                read.eResult = eProbed;
                read.pText = nullptr;
            }
        }
        if (read.pText == nullptr)
            ring.RemoveLast();
        return true;
    }

    // Sleeps until the run has reached entry `nWakeAt`; false when stopped.
    bool SleepUntilTaken(std::size_t nWakeAt) {
        ++m_s.nResting;
        m_s.WakeRunIfDue();
        for (;;) {
            const unsigned nSteps = m_s.nRunSteps.load();
            m_self.nWakeAt = nWakeAt;
            if (m_s.bStop || m_s.Taken() >= nWakeAt)
                break;
            m_s.nRunSteps.wait(nSteps);
        }
        m_self.nWakeAt = kNoIndex;
        --m_s.nResting;
        return !m_s.bStop;
    }

    // Marks a system call: a stop that comes meanwhile does not wait for it.
    bool EnterCall() {
        m_self.eState = EReaderState::Busy;
        m_self.eState.notify_all();
        return !m_s.bStop;
    }
    bool LeaveCall() {
        m_self.eState = EReaderState::Idle;
        return !m_s.bStop;
    }

    SShared& m_s;
    SShared::SReader& m_self;
    CFileReader m_reader;
    std::unique_ptr<CPcreWorkArea> m_pPcreArea; // a Perl-compatible probe's searches
};

void CReadAhead::ReaderLoop(std::shared_ptr<SShared> pShared, std::size_t nThread) {
    SShared& s = *pShared;
    SShared::SReader& self = s.arrReaders[nThread];
    // The reader and its folder handle are gone before the thread counts as
    // ended, so nothing of this thread touches the system calls after that.
    CReader(s, nThread).Run();
    self.eState = EReaderState::Done;
    self.eState.notify_all();
    pShared.reset();
    s_nLiveReaders.fetch_sub(1);
    s_nLiveReaders.notify_all();
}

void CReadAhead::Reached(std::size_t nIndex) {
    SShared& s = *m_pShared;
    if (nIndex == s.nTaken.load())
        return;
    s.nTaken = nIndex;
    s.nRunSteps.fetch_add(1);
    // Only a reader that sleeps until this entry is woken, once.
    bool bWake = false;
    for (SShared::SReader& reader : s.arrReaders) {
        std::size_t nWakeAt = reader.nWakeAt.load();
        if (nWakeAt <= nIndex && reader.nWakeAt.compare_exchange_strong(nWakeAt, kNoIndex))
            bWake = true;
    }
    if (bWake)
        s.nRunSteps.notify_all();
}

const SFileRead* CReadAhead::WaitFor(std::size_t nIndex, std::chrono::milliseconds wait) {
    SShared& s = *m_pShared;
    Reached(nIndex);
    if (!s.IsRead(nIndex)) {
        std::unique_lock lock(s.runMutex);
        s.nRunWakeAt = std::min(nIndex + kRunWakeBatch, s.arrFiles.size() - 1);
        s.nRunWaitsFor = nIndex;
        // Asked again after every wake: a reader may have seen the run's
        // entry before the run set it.
        s.runWake.wait_for(lock, wait, [&] { return s.RunMayGoOn(nIndex); });
        s.nRunWaitsFor = kNoIndex;
        if (!s.IsRead(nIndex))
            return nullptr;
    }
    return &s.arrSlots[nIndex % kFilesAhead].read;
}

void CReadAhead::Stop() {
    if (!m_pShared)
        return;
    SShared& s = *m_pShared;
    s.bStop = true;
    s.nRunSteps.fetch_add(1);
    s.nRunSteps.notify_all();
    // A reader that is not in a system call sees the stop at once and ends;
    // one that is ends on its own when the call returns.
    std::vector<bool> arrDone;
    for (std::size_t n = 0; n < m_arrThreads.size(); ++n) {
        std::atomic<EReaderState>& eState = s.arrReaders[n].eState;
        for (EReaderState e = eState.load(); e == EReaderState::Idle; e = eState.load())
            eState.wait(e);
        arrDone.push_back(eState.load() == EReaderState::Done);
    }
    for (std::size_t n = 0; n < m_arrThreads.size(); ++n) {
        if (arrDone[n])
            m_arrThreads[n].join();
        else
            m_arrThreads[n].detach();
    }
    m_arrThreads.clear();
    m_pShared.reset();
}

void CReadAhead::WaitForAllReaders() {
    for (int nLive = s_nLiveReaders.load(); nLive != 0; nLive = s_nLiveReaders.load())
        s_nLiveReaders.wait(nLive);
}
