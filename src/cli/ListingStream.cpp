#include "cli/ListingStream.h"

#include "cli/ConsoleSignals.h"
#include "platform/FileHandle.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines waiting longer than this while the run goes on are written.
constexpr std::chrono::milliseconds kStreamInterval{50};
// Until this much is written, every pump writes what is waiting: the first
// hits show at once.
constexpr std::size_t kEagerBytes = 64 * 1024;

} // namespace

CListingStream::CListingStream(const CLineStore& store, std::FILE* out)
    : m_store(store), m_pOut(out), m_fd(::fileno(out)) {
    struct stat st {};
    m_bStreaming = m_fd >= 0 && ::fstat(m_fd, &st) == 0 && !S_ISREG(st.st_mode);
    m_bTerminal = m_fd >= 0 && ::isatty(m_fd) == 1;
}

EListingWrite CListingStream::Failed(int nErrno) {
    if (nErrno == EPIPE) {
        m_eState = EListingWrite::BrokenPipe;
    } else {
        m_eState = EListingWrite::Failed;
        m_strReason = std::strerror(nErrno);
    }
    return m_eState;
}

EListingWrite CListingStream::Put(const char* data, std::size_t size, bool bFinal) {
    // Only the writing after the run is held for a signal that would end
    // the program; during the run such a signal ends it at once.
    if (bFinal && *CConsoleSignals::TerminateFlag() != 0)
        return EListingWrite::Terminated;
    // Straight to the descriptor: stdio gives up at the first EINTR (a
    // Ctrl+C while writing) and may drop what it buffered, while WriteFully
    // goes on, so the whole listing is written.
    const bool ok =
        m_fd >= 0 ? WriteFully(m_fd, data, size) : std::fwrite(data, 1, size, m_pOut) == size;
    if (!ok)
        return Failed(errno);
    m_nWritten += size;
    m_lastWrite = std::chrono::steady_clock::now();
    return EListingWrite::Written;
}

EListingWrite CListingStream::Fill(bool bFinal) {
    for (; m_nNext < m_store.Count(); ++m_nNext) {
        const std::string_view line = m_store.Line(m_nNext);
        if (line.size() + 1 > kChunkBytes - m_nUsed && m_nUsed > 0) {
            if (EListingWrite e = Put(m_chunk, m_nUsed, bFinal); e != EListingWrite::Written)
                return e;
            m_nUsed = 0;
        }
        if (line.size() + 1 > kChunkBytes) {
            if (EListingWrite e = Put(line.data(), line.size(), bFinal);
                e != EListingWrite::Written)
                return e;
            m_chunk[m_nUsed++] = '\n';
            continue;
        }
        std::memcpy(m_chunk + m_nUsed, line.data(), line.size());
        m_nUsed += line.size();
        m_chunk[m_nUsed++] = '\n';
        if (m_nUsed >= kChunkBytes - 4096) {
            if (EListingWrite e = Put(m_chunk, m_nUsed, bFinal); e != EListingWrite::Written)
                return e;
            m_nUsed = 0;
        }
    }
    return EListingWrite::Written;
}

bool CListingStream::WriteWhileRunning() {
    if (!m_bStreaming || m_eState != EListingWrite::Written)
        return m_eState == EListingWrite::Written;
    if (m_nNext == m_store.Count())
        return true;
    if (Fill(false) != EListingWrite::Written)
        return false;
    const bool bDue = m_nWritten < kEagerBytes ||
                      std::chrono::steady_clock::now() - m_lastWrite >= kStreamInterval;
    if (m_nUsed > 0 && bDue) {
        if (Put(m_chunk, m_nUsed, false) != EListingWrite::Written)
            return false;
        m_nUsed = 0;
    }
    return true;
}

EListingWrite CListingStream::WriteRest() {
    if (m_eState != EListingWrite::Written)
        return m_eState;
    if (std::fflush(m_pOut) != 0)
        return Failed(errno);
    if (EListingWrite e = Fill(true); e != EListingWrite::Written)
        return e;
    if (m_nUsed > 0) {
        if (EListingWrite e = Put(m_chunk, m_nUsed, true); e != EListingWrite::Written)
            return e;
        m_nUsed = 0;
    }
    if (m_fd < 0 && std::fflush(m_pOut) != 0)
        return Failed(errno);
    return EListingWrite::Written;
}
