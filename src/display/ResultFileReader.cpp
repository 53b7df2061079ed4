#include "display/ResultFileReader.h"

#include "platform/FileHandle.h"
#include "platform/SysCalls.h"
#include "search/ListingHeader.h"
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

    EReadOutcome ReadListing(std::string& reason);

  private:
    enum class EStep { Go, Stop };
    // What a piece of the file gave: lines to take, the first line still
    // going on, a refusal (shown), or the document closing.
    enum class EPiece { Lines, NoLineYet, Refused, Stop };

    bool OpenListing(CFileHandle& file, std::string& reason);
    // The checks of the file's start: no NUL byte in its first 64 KiB, a
    // first line feed within the limit.
    EPiece CheckPiece(const char* p, std::size_t got, bool bEnd);
    EPiece TakeLines(const char* p, const char* end);
    EPiece Refused(const std::string& message);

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
    long long m_nOffset = 0; // file bytes before the piece being read
    bool m_bFirstLineFeedSeen = false;
    std::string m_carried; // a line begun in an earlier piece
};

std::string NotTextMessage(const std::string& path) {
    return "File " + EscapeName(path) + ":\nis NOT a text file!\n";
}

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
    m_doc.m_listing.Clear();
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
    CListing& listing = m_doc.m_listing;
    listing.WidenTo(static_cast<int>(n));
    // A listing the line limit cut ends with the limit's note, which lies
    // past the limit: it is kept, so the listing reads back as it was.
    const std::string_view line(text, n);
    if (n > 0 &&
        (listing.LineCount() < kLineLimit || (line == kLineLimitNote && !m_bLimitNoteKept))) {
        if (!listing.Append(line, false))
            throw std::bad_alloc();
        m_bLimitNoteKept = m_bLimitNoteKept || listing.LineCount() > kLineLimit;
    }
    if (listing.LineCount() % 300 == 0) {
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

bool CResultReader::OpenListing(CFileHandle& file, std::string& reason) {
    file = OpenForReading(m_strPath);
    struct stat st {};
    if (!file.IsOpen() || SysCalls().Fstat(file.Fd(), &st) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = std::strerror(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    m_nLength = st.st_size;
    return true;
}

CResultReader::EPiece CResultReader::CheckPiece(const char* p, std::size_t got, bool bEnd) {
    const char* const end = p + got;
    // No listing holds a NUL byte; a picture or a program often has one near
    // its start, whatever line feeds it holds too.
    const auto offset = static_cast<std::size_t>(m_nOffset);
    if (offset < kResultNulCheckBytes &&
        std::memchr(p, '\0', std::min(got, kResultNulCheckBytes - offset)) != nullptr)
        return Refused(NotTextMessage(m_strPath));
    if (m_bFirstLineFeedSeen)
        return EPiece::Lines;
    // A text file has a line feed within its first chunk and no NUL byte
    // before it; that comes before any limit of the first line.
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', got));
    if (std::memchr(p, '\0', static_cast<std::size_t>((lf != nullptr ? lf : end) - p)) != nullptr ||
        (lf == nullptr && (bEnd || m_nOffset + static_cast<long long>(got) >= kFirstChunkBytes)))
        return Refused(NotTextMessage(m_strPath));
    if (lf == nullptr) {
        // The first line goes on in the next piece: keep its start (no more
        // than the limit needs to see).
        const std::size_t room = kMaxResultLineBytes + 1 -
                                 std::min<std::size_t>(m_carried.size(), kMaxResultLineBytes + 1);
        m_carried.append(p, std::min(room, got));
        return EPiece::NoLineYet;
    }
    // A first line feed further from the start than the limit is the first
    // line's own refusal; a first line of exactly the limit before its line
    // feed is refused like any other line.
    if (m_nOffset + (lf - p) > kMaxResultLineBytes)
        return Refused(LongLineMessage(m_strPath, true));
    m_bFirstLineFeedSeen = true;
    return EPiece::Lines;
}

CResultReader::EPiece CResultReader::TakeLines(const char* p, const char* end) {
    while (p < end) {
        const char* lf =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* lineEnd = lf != nullptr ? lf + 1 : end;
        if (m_carried.size() + static_cast<std::size_t>(lineEnd - p) > kMaxResultLineBytes)
            return Refused(LongLineMessage(m_strPath, false));
        if (lf == nullptr) {
            m_carried.append(p, end);
            break;
        }
        EStep step;
        if (m_carried.empty()) {
            step = TakeLine(p, static_cast<std::size_t>(lineEnd - p));
        } else {
            m_carried.append(p, lineEnd);
            step = TakeLine(m_carried.data(), m_carried.size());
            m_carried.clear();
        }
        p = lineEnd;
        if (step == EStep::Stop)
            return EPiece::Stop;
    }
    return EPiece::Lines;
}

CResultReader::EPiece CResultReader::Refused(const std::string& message) {
    Refuse(message);
    return EPiece::Refused;
}

EReadOutcome CResultReader::ReadListing(std::string& reason) {
    CFileHandle file;
    if (!OpenListing(file, reason))
        return EReadOutcome::CannotOpen;
    // The wait cursor first: every progress report lifts it while it pumps.
    m_host.SetWaitCursor(true);
    ShowReadProgress(false, 0);
    m_doc.SetModifiedFlag(true);
    m_doc.m_bFramePending = true;

    // Not zero-filled: only what a read gave is looked at.
    const std::size_t nBufferBytes = g_nReadBytes;
    const std::unique_ptr<char[]> buffer(new char[nBufferBytes]);
    for (bool bEnd = false; !bEnd;) {
        const ssize_t got = ReadFully(file.Fd(), buffer.get(), nBufferBytes);
        if (got < 0) {
            reason = std::strerror(errno);
            m_host.SetWaitCursor(false);
            Discard();
            return EReadOutcome::CannotOpen;
        }
        bEnd = got < static_cast<ssize_t>(nBufferBytes);
        EPiece piece = CheckPiece(buffer.get(), static_cast<std::size_t>(got), bEnd);
        if (piece == EPiece::Lines)
            piece = TakeLines(buffer.get(), buffer.get() + got);
        m_nOffset += got;
        if (piece == EPiece::Refused)
            return EReadOutcome::Refused;
        if (piece == EPiece::Stop)
            return Abandon();
    }
    // The last line may have no line end.
    if (!m_carried.empty() && TakeLine(m_carried.data(), m_carried.size()) == EStep::Stop)
        return Abandon();
    ShowReadProgress(true, 0);
    m_host.SetWaitCursor(false);
    m_doc.SetModifiedFlag(false);
    // The header's Lorvane and options let the window highlight the hits
    // and search again as the saved search did.
    ReadListingHeader(m_doc.m_listing.Lines(), m_doc.m_criteria);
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
        return reader.ReadListing(reason);
    } catch (const std::bad_alloc&) {
        host.SetWaitCursor(false);
        doc.m_bFramePending = false;
        doc.m_listing.Clear();
        reason = std::strerror(ENOMEM);
        return EReadOutcome::CannotOpen;
    }
}
