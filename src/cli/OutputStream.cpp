#include "cli/OutputStream.h"

#include "cli/ConsoleSignals.h"
#include "platform/FileHandle.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Output waiting longer than this while the run goes on is written.
constexpr std::chrono::milliseconds kStreamInterval{50};
// Until this much is written, every pump writes what is waiting: the first
// hits show at once.
constexpr std::size_t kEagerBytes = 64 * 1024;

} // namespace

COutputStream::COutputStream(std::FILE* out) : m_pOut(out), m_fd(::fileno(out)) {
    struct stat st {};
    m_bStreaming = m_fd >= 0 && ::fstat(m_fd, &st) == 0 && !S_ISREG(st.st_mode);
    m_bTerminal = m_fd >= 0 && ::isatty(m_fd) == 1;
}

EOutputWrite COutputStream::Failed(int nErrno) {
    if (nErrno == EPIPE) {
        m_eState = EOutputWrite::BrokenPipe;
    } else {
        m_eState = EOutputWrite::Failed;
        m_strReason = std::strerror(nErrno);
    }
    return m_eState;
}

EOutputWrite COutputStream::Put(const char* data, std::size_t size, bool bFinal) {
    // Only the writing after the run is held for a signal that would end
    // the program; during the run such a signal ends it at once.
    if (bFinal && *CConsoleSignals::TerminateFlag() != 0)
        return EOutputWrite::Terminated;
    // Straight to the descriptor: stdio gives up at the first EINTR (a
    // Ctrl+C while writing) and may drop what it buffered, while WriteFully
    // goes on, so the whole output is written.
    const bool ok =
        m_fd >= 0 ? WriteFully(m_fd, data, size) : std::fwrite(data, 1, size, m_pOut) == size;
    if (!ok)
        return Failed(errno);
    m_nWritten += size;
    m_lastWrite = std::chrono::steady_clock::now();
    return EOutputWrite::Written;
}

EOutputWrite COutputStream::Append(std::string_view bytes, bool bFinal) {
    if (m_eState != EOutputWrite::Written)
        return m_eState;
    if (bytes.size() > kChunkBytes - m_nUsed && m_nUsed > 0) {
        if (EOutputWrite e = Put(m_chunk, m_nUsed, bFinal); e != EOutputWrite::Written)
            return e;
        m_nUsed = 0;
    }
    if (bytes.size() > kChunkBytes)
        return Put(bytes.data(), bytes.size(), bFinal);
    std::memcpy(m_chunk + m_nUsed, bytes.data(), bytes.size());
    m_nUsed += bytes.size();
    if (m_nUsed >= kChunkBytes - 4096) {
        if (EOutputWrite e = Put(m_chunk, m_nUsed, bFinal); e != EOutputWrite::Written)
            return e;
        m_nUsed = 0;
    }
    return EOutputWrite::Written;
}

bool COutputStream::WriteWhileRunning() {
    if (!m_bStreaming || m_eState != EOutputWrite::Written)
        return m_eState == EOutputWrite::Written;
    const bool bDue = m_nWritten < kEagerBytes ||
                      std::chrono::steady_clock::now() - m_lastWrite >= kStreamInterval;
    if (m_nUsed > 0 && bDue) {
        if (Put(m_chunk, m_nUsed, false) != EOutputWrite::Written)
            return false;
        m_nUsed = 0;
    }
    return true;
}

EOutputWrite COutputStream::WriteRest() {
    if (m_eState != EOutputWrite::Written)
        return m_eState;
    if (std::fflush(m_pOut) != 0)
        return Failed(errno);
    if (m_nUsed > 0) {
        if (EOutputWrite e = Put(m_chunk, m_nUsed, true); e != EOutputWrite::Written)
            return e;
        m_nUsed = 0;
    }
    if (m_fd < 0 && std::fflush(m_pOut) != 0)
        return Failed(errno);
    return EOutputWrite::Written;
}
