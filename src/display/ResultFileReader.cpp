#include "display/ResultFileReader.h"

#include "platform/FileHandle.h"
#include "platform/SysCalls.h"
#include "search/ListingText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace {

std::size_t g_nReadBytes = kResultReadPieceBytes;
// A text file has a line feed within its first chunk of this many bytes.
constexpr long long kFirstChunkBytes = 22500000;

class CResultReader {
  public:
    CResultReader(CLorvaneDoc& doc, const std::string& path, ISearchHost& host)
        : m_doc(doc), m_strPath(path), m_host(host) {
        const std::size_t slash = path.rfind('/');
        m_strName = slash == std::string::npos ? path : path.substr(slash + 1);
    }

    EReadOutcome Read(std::string& reason);

  private:
    enum class EStep { Go, Stop };

    // Takes one line (with its line end, if any); Stop when the document
    // began closing during the progress report.
    EStep TakeLine(const char* text, std::size_t nWithEnd);
    EReadOutcome Abandon();
    void ShowReadProgress(bool bReady, int nPercent);
    EReadOutcome Refuse(const std::string& message);
    void Discard();

    CLorvaneDoc& m_doc;
    const std::string& m_strPath;
    ISearchHost& m_host;
    std::string m_strName;
    long long m_nLength = 0;
    long long m_nDone = 0; // text bytes of the lines taken (not their line ends)
    bool m_bLimitNoteKept = false;
};

std::string LongLineMessage(const std::string& path, bool bFirst) {
    return "File " + EscapeName(path) + (bFirst ? ":\n contains" : ":\ncontains") +
           " lines longer than " + std::to_string(kMaxResultLineBytes) +
           " characters\nwhich is this application's max!\n";
}

void CResultReader::ShowReadProgress(bool bReady, int nPercent) {
    if (bReady) {
        m_host.SetStatusText(0, "Ready");
        m_host.SetStatusText(1, "");
    } else {
        m_host.SetStatusText(0, "Reading -> " + EscapeName(m_strName));
        m_host.SetStatusText(1, nPercent >= 0 ? "File " + std::to_string(nPercent) + " %processed"
                                              : "");
    }
    m_host.SetWaitCursor(false);
    m_host.PumpMessages();
    m_host.SetWaitCursor(true);
}

void CResultReader::Discard() {
    m_doc.m_bFramePending = false;
    m_doc.DeleteLines();
}

EReadOutcome CResultReader::Refuse(const std::string& message) {
    m_host.SetWaitCursor(false);
    m_host.ShowMessage(message, EMessageIcon::Stop);
    Discard();
    return EReadOutcome::Refused;
}

CResultReader::EStep CResultReader::TakeLine(const char* text, std::size_t nWithEnd) {
    std::size_t n = nWithEnd;
    if (n > 0 && text[n - 1] == '\n') {
        --n;
        if (n > 0 && text[n - 1] == '\r')
            --n;
    }
    if (const void* nul = std::memchr(text, '\0', n))
        n = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
    m_nDone += static_cast<long long>(n);
    if (static_cast<int>(n) > m_doc.m_nMaxLineLength)
        m_doc.m_nMaxLineLength = static_cast<int>(n);
    // A listing the line limit cut ends with the limit's note, which lies
    // past the limit: it is kept, so the listing reads back as it was.
    const std::string_view line(text, n);
    if (n > 0 &&
        (m_doc.m_nLineCount < kLineLimit || (line == kLineLimitNote && !m_bLimitNoteKept))) {
        if (!m_doc.m_pLines->Append(line))
            throw std::bad_alloc();
        ++m_doc.m_nLineCount;
        m_bLimitNoteKept = m_bLimitNoteKept || m_doc.m_nLineCount > kLineLimit;
    }
    if (m_doc.m_nLineCount % 300 == 0) {
        ShowReadProgress(false, static_cast<int>(m_nLength > 0 ? m_nDone * 100 / m_nLength : 0));
        if (m_doc.m_bClosing)
            return EStep::Stop;
    }
    return EStep::Go;
}

EReadOutcome CResultReader::Abandon() {
    m_host.SetWaitCursor(false);
    Discard();
    return EReadOutcome::Abandoned;
}

EReadOutcome CResultReader::Read(std::string& reason) {
    CFileHandle file = OpenForReading(m_strPath);
    struct stat st {};
    if (!file.IsOpen() || SysCalls().Fstat(file.Fd(), &st) != 0) {
        reason = std::strerror(errno);
        return EReadOutcome::CannotOpen;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = std::strerror(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return EReadOutcome::CannotOpen;
    }
    m_nLength = st.st_size;
    // The wait cursor first: every progress report lifts it while it pumps.
    m_host.SetWaitCursor(true);
    ShowReadProgress(false, 0);
    m_doc.SetModifiedFlag(true);
    m_doc.m_bFramePending = true;

    // Not zero-filled: only what a read gave is looked at.
    const std::size_t nBufferBytes = g_nReadBytes;
    const std::unique_ptr<char[]> buffer(new char[nBufferBytes]);
    std::string carried; // a line begun in an earlier read
    long long nOffset = 0;
    bool bFirstLineFeedSeen = false;
    for (bool bEnd = false; !bEnd;) {
        const ssize_t got = ReadFully(file.Fd(), buffer.get(), nBufferBytes);
        if (got < 0) {
            reason = std::strerror(errno);
            m_host.SetWaitCursor(false);
            Discard();
            return EReadOutcome::CannotOpen;
        }
        bEnd = got < static_cast<ssize_t>(nBufferBytes);
        const char* p = buffer.get();
        const char* const end = p + got;
        // No listing holds a NUL byte; a picture or a program often has one
        // near its start, whatever line feeds it holds too.
        if (static_cast<std::size_t>(nOffset) < kResultNulCheckBytes &&
            std::memchr(p, '\0',
                        std::min(static_cast<std::size_t>(got),
                                 kResultNulCheckBytes - static_cast<std::size_t>(nOffset))) !=
                nullptr)
            return Refuse("File " + EscapeName(m_strPath) + ":\nis NOT a text file!\n");
        if (!bFirstLineFeedSeen) {
            // A text file has a line feed within its first chunk and no NUL
            // byte before it; that comes before any limit of the first line.
            const char* lf =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(got)));
            if (std::memchr(p, '\0', static_cast<std::size_t>((lf != nullptr ? lf : end) - p)) !=
                    nullptr ||
                (lf == nullptr && (bEnd || nOffset + got >= kFirstChunkBytes)))
                return Refuse("File " + EscapeName(m_strPath) + ":\nis NOT a text file!\n");
            if (lf == nullptr) {
                // The first line goes on in the next piece: keep its start
                // (no more than the limit needs to see).
                const std::size_t room =
                    kMaxResultLineBytes + 1 -
                    std::min<std::size_t>(carried.size(), kMaxResultLineBytes + 1);
                carried.append(p, std::min(room, static_cast<std::size_t>(got)));
                nOffset += got;
                continue;
            }
            // A first line feed further from the start than the limit is the
            // first line's own refusal; a first line of exactly the limit
            // before its line feed is refused like any other line below.
            if (nOffset + (lf - p) > kMaxResultLineBytes)
                return Refuse(LongLineMessage(m_strPath, true));
            bFirstLineFeedSeen = true;
        }
        nOffset += got;
        while (p < end) {
            const char* lf =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            const char* lineEnd = lf != nullptr ? lf + 1 : end;
            if (carried.size() + static_cast<std::size_t>(lineEnd - p) > kMaxResultLineBytes)
                return Refuse(LongLineMessage(m_strPath, false));
            if (lf == nullptr) {
                carried.append(p, end);
                break;
            }
            EStep step;
            if (carried.empty()) {
                step = TakeLine(p, static_cast<std::size_t>(lineEnd - p));
            } else {
                carried.append(p, lineEnd);
                step = TakeLine(carried.data(), carried.size());
                carried.clear();
            }
            p = lineEnd;
            if (step == EStep::Stop)
                return Abandon();
        }
    }
    // The last line may have no line end.
    if (!carried.empty() && TakeLine(carried.data(), carried.size()) == EStep::Stop)
        return Abandon();
    ShowReadProgress(true, 0);
    m_host.SetWaitCursor(false);
    m_doc.SetModifiedFlag(false);
    return EReadOutcome::Read;
}

} // namespace

void SetResultReadPieceBytes(std::size_t nBytes) {
    g_nReadBytes = nBytes > 0 ? nBytes : kResultReadPieceBytes;
}

EReadOutcome ReadResultFile(CLorvaneDoc& doc, const std::string& path, ISearchHost& host,
                            std::string& reason) {
    CResultReader reader(doc, path, host);
    try {
        return reader.Read(reason);
    } catch (const std::bad_alloc&) {
        host.SetWaitCursor(false);
        doc.m_bFramePending = false;
        doc.DeleteLines();
        reason = std::strerror(ENOMEM);
        return EReadOutcome::CannotOpen;
    }
}
