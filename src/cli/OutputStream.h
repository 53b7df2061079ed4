// lorvane-find's standard output: bytes gathered in large pieces and written
// straight to the descriptor. When someone reads the output as it comes (a
// pipe, a terminal) what waits is written while the run goes on, so the
// first hits show at once and a reader that goes away (`| head -1`) ends the
// run early. Writing never allocates, so output also goes out after memory
// ran out.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

enum class EOutputWrite { Written, Failed, BrokenPipe, Terminated };

// An output the console's pumps write while the run goes on.
class IRunningOutput {
  public:
    virtual ~IRunningOutput() = default;
    // Writes what is due; false once writing has failed (the run should
    // stop).
    virtual bool WriteWhileRunning() = 0;
    // True when output is waiting to be written.
    virtual bool HasWaitingOutput() const = 0;
    // True when the output is a terminal (which the progress line may share).
    virtual bool WritesToTerminal() const = 0;
};

class COutputStream : public IRunningOutput {
  public:
    explicit COutputStream(std::FILE* out);
    COutputStream(const COutputStream&) = delete;
    COutputStream& operator=(const COutputStream&) = delete;

    // True when the output is read as it comes (not a regular file).
    bool IsStreaming() const { return m_bStreaming; }

    // Adds `bytes` to what waits; a full piece is written at once (`bFinal`:
    // the run has ended, and a signal that ends the program stops the
    // writing). Returns how writing stands.
    EOutputWrite Append(std::string_view bytes, bool bFinal = false);
    // During the run: writes what waits when the output is streamed and the
    // first bytes are still few or the last write is a moment ago.
    bool WriteWhileRunning() override;
    // At the end: writes everything that waits.
    EOutputWrite WriteRest();

    bool HasWaitingOutput() const override { return m_nUsed > 0; }
    bool WritesToTerminal() const override { return m_bTerminal; }
    EOutputWrite State() const { return m_eState; }
    // Why writing failed (a Failed state).
    const std::string& Reason() const { return m_strReason; }

  private:
    static constexpr std::size_t kChunkBytes = 1 << 16;

    EOutputWrite Put(const char* data, std::size_t size, bool bFinal);
    EOutputWrite Failed(int nErrno);

    std::FILE* m_pOut;
    int m_fd;
    bool m_bStreaming = false;
    bool m_bTerminal = false;
    std::size_t m_nUsed = 0; // bytes in the chunk
    std::size_t m_nWritten = 0;
    EOutputWrite m_eState = EOutputWrite::Written;
    std::string m_strReason;
    std::chrono::steady_clock::time_point m_lastWrite{};
    char m_chunk[kChunkBytes];
};
