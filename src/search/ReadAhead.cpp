#include "search/ReadAhead.h"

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

enum class EReaderState {
    Idle, // waiting for work or for the lock: sees a stop at once
    Busy, // in an open or a read
    Done, // about to end
};

std::atomic<int> s_nLiveReaders{0};

} // namespace

int DefaultReaderThreads() {
    const long nCores = ::sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<int>(std::clamp(nCores, 1L, 4L));
}

struct CReadAhead::SShared {
    // Where one file's text lies in the ring.
    struct SPlace {
        std::size_t nIndex = 0;
        std::size_t nOffset = 0;
        std::size_t nSize = 0;
    };
    struct SSlot {
        std::size_t nIndex = static_cast<std::size_t>(-1);
        SFileRead read;
    };

    // Room for `nSize` bytes after the texts in use, for entry `nIndex`;
    // nullptr when there is none yet. Texts are placed in list order and
    // handed back in list order, so the ring is a queue.
    char* Place(std::size_t nIndex, std::size_t nSize) {
        std::size_t nOffset = 0;
        if (nPlaces > 0) {
            const SPlace& first = arrPlaces[nFirstPlace];
            const SPlace& last = arrPlaces[(nFirstPlace + nPlaces - 1) % kFilesAhead];
            const std::size_t nEnd = last.nOffset + last.nSize;
            if (last.nOffset >= first.nOffset) {
                if (nEnd + nSize <= nRing)
                    nOffset = nEnd;
                else if (nSize > first.nOffset)
                    return nullptr;
            } else if (nEnd + nSize <= first.nOffset) {
                nOffset = nEnd;
            } else {
                return nullptr;
            }
        }
        arrPlaces[(nFirstPlace + nPlaces) % kFilesAhead] = SPlace{nIndex, nOffset, nSize};
        ++nPlaces;
        return pRing.get() + nOffset;
    }
    // Hands back the texts of the entries before `nIndex`.
    void ReleaseBefore(std::size_t nIndex) {
        while (nPlaces > 0 && arrPlaces[nFirstPlace].nIndex < nIndex) {
            nFirstPlace = (nFirstPlace + 1) % kFilesAhead;
            --nPlaces;
        }
    }
    bool AnyReaderIdle() const {
        return std::find(arrStates.begin(), arrStates.end(), EReaderState::Idle) != arrStates.end();
    }

    std::vector<std::string> arrFiles;
    long nMaxFileSize = kMaxFileSize;
    std::unique_ptr<char[]> pRing;
    std::size_t nRing = 0;

    std::mutex mutex;
    std::condition_variable changed;
    bool bStop = false;
    std::size_t nNextClaim = 0; // the next entry a reader takes up
    std::size_t nNextPlace = 0; // the next entry whose text gets its place
    std::size_t nTaken = 0;     // the entry the run waits for or works on
    std::vector<SPlace> arrPlaces = std::vector<SPlace>(kFilesAhead);
    std::size_t nFirstPlace = 0;
    std::size_t nPlaces = 0;
    std::vector<SSlot> arrSlots = std::vector<SSlot>(kFilesAhead);
    std::vector<EReaderState> arrStates;
};

CReadAhead::CReadAhead(const std::vector<std::string>& arrFiles, int nReaders, std::size_t nBudget,
                       long nMaxFileSize) {
    if (nReaders < 1 || arrFiles.empty())
        return;
    auto pShared = std::make_shared<SShared>();
    pShared->nRing = std::max(nBudget, static_cast<std::size_t>(nMaxFileSize) + 2);
    pShared->pRing.reset(new (std::nothrow) char[pShared->nRing]);
    if (!pShared->pRing)
        return;
    pShared->arrFiles = arrFiles;
    pShared->nMaxFileSize = nMaxFileSize;
    pShared->arrStates.assign(static_cast<std::size_t>(nReaders), EReaderState::Idle);
    m_pShared = pShared;
    for (std::size_t nThread = 0; nThread < pShared->arrStates.size(); ++nThread) {
        try {
            s_nLiveReaders.fetch_add(1);
            m_arrThreads.emplace_back(ReaderLoop, pShared, nThread);
        } catch (const std::system_error&) {
            // Fewer threads read the same files; with none the run reads
            // them itself.
            s_nLiveReaders.fetch_sub(1);
            std::lock_guard lock(pShared->mutex);
            pShared->arrStates.resize(nThread);
            break;
        }
    }
    if (m_arrThreads.empty())
        m_pShared.reset();
}

CReadAhead::~CReadAhead() {
    Stop();
}

void CReadAhead::ReaderLoop(std::shared_ptr<SShared> pShared, std::size_t nThread) {
    SShared& s = *pShared;
    // The reader and its folder handle are gone before the thread counts as
    // ended, so nothing of this thread touches the system calls after that.
    {
        CFileReader reader;
        const std::size_t nFiles = s.arrFiles.size();
        std::unique_lock lock(s.mutex);
        for (;;) {
            s.changed.wait(lock, [&] {
                return s.bStop || (s.nNextClaim < nFiles && s.nNextClaim < s.nTaken + kFilesAhead);
            });
            if (s.bStop)
                break;
            const std::size_t nIndex = s.nNextClaim++;
            s.arrStates[nThread] = EReaderState::Busy;
            lock.unlock();

            SFileRead read;
            CFileHandle file;
            const SSplitPath split = SplitAtLastSlash(s.arrFiles[nIndex]);
            if (!IsSearchableName(split.strName))
                read.eResult = EFileRead::Skipped;
            else
                file = reader.Open(split.strDir, split.strName, s.nMaxFileSize, read);

            lock.lock();
            s.arrStates[nThread] = EReaderState::Idle;
            // Places are given in list order, so that they are handed back in
            // the order they were given.
            const std::size_t nSize =
                read.eResult == EFileRead::Read ? static_cast<std::size_t>(read.nLength) + 2 : 0;
            char* text = nullptr;
            s.changed.wait(lock, [&] {
                return s.bStop || (s.nNextPlace == nIndex &&
                                   (nSize == 0 || (text = s.Place(nIndex, nSize)) != nullptr));
            });
            if (s.bStop)
                break;
            ++s.nNextPlace;
            s.changed.notify_all();
            if (text != nullptr) {
                s.arrStates[nThread] = EReaderState::Busy;
                lock.unlock();
                CFileReader::ReadText(file, text, read);
                file.Close();
                lock.lock();
                s.arrStates[nThread] = EReaderState::Idle;
                if (s.bStop)
                    break;
            }
            SShared::SSlot& slot = s.arrSlots[nIndex % kFilesAhead];
            slot.nIndex = nIndex;
            slot.read = read;
            s.changed.notify_all();
        }
        s.arrStates[nThread] = EReaderState::Done;
        s.changed.notify_all();
        lock.unlock();
    }
    pShared.reset();
    s_nLiveReaders.fetch_sub(1);
    s_nLiveReaders.notify_all();
}

const SFileRead* CReadAhead::WaitFor(std::size_t nIndex, std::chrono::milliseconds wait) {
    SShared& s = *m_pShared;
    std::unique_lock lock(s.mutex);
    if (nIndex != s.nTaken || s.nPlaces > 0) {
        s.ReleaseBefore(nIndex);
        s.nTaken = nIndex;
        s.changed.notify_all();
    }
    SShared::SSlot& slot = s.arrSlots[nIndex % kFilesAhead];
    if (!s.changed.wait_for(lock, wait, [&] { return slot.nIndex == nIndex; }))
        return nullptr;
    return &slot.read;
}

void CReadAhead::Stop() {
    if (!m_pShared)
        return;
    std::vector<bool> arrDone;
    {
        SShared& s = *m_pShared;
        std::unique_lock lock(s.mutex);
        s.bStop = true;
        s.changed.notify_all();
        s.changed.wait(lock, [&] { return !s.AnyReaderIdle(); });
        for (EReaderState eState : s.arrStates)
            arrDone.push_back(eState == EReaderState::Done);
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
