#include "ui/PreviewReader.h"

#include "match/ByteHelpers.h"
#include "match/LineFeeds.h"
#include "platform/FileHandle.h"
#include "platform/SysCalls.h"
#include "platform/Utf8.h"
#include "search/ListingWriter.h"
#include "search/MatchSpanFinder.h"
#include "search/Utf16Text.h"
#include "ui/DisplayText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kReadPiece = 256 * 1024; // bytes read between two looks at the stop flag

// The lines of a file from a first one on, as the file holds them.
struct SFileLines {
    EPreviewNotice eNotice = EPreviewNotice::None; // Gone or Unreadable: nothing was read
    int nErrno = 0;
    FileTime modified;
    std::vector<std::string> arrLines; // without their line feeds, cut at kMaxPreviewLineBytes
    bool bLastEnded = false;           // a line feed follows the last line kept
};

FileTime TimeOf(const struct timespec& when) {
    return FileTime(std::chrono::duration_cast<FileTime::duration>(
        std::chrono::seconds(when.tv_sec) + std::chrono::nanoseconds(when.tv_nsec)));
}

// A line cut inside a UTF-8 sequence would no longer read as UTF-8: the
// piece of the sequence goes too.
void DropPartialSequence(std::string& line) {
    const std::size_t n = line.size();
    for (std::size_t back = 1; back <= 4 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(line[n - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        const std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (need > back)
            line.resize(n - back);
        return;
    }
}

// Reads lines [nFirst, nLast] (counted from 1) of the file at `path`; the
// lines before them are only counted. Nothing when `shouldStop` said so.
std::optional<SFileLines> ReadFileLines(const std::string& path, unsigned nFirst, unsigned nLast,
                                        const std::function<bool()>& shouldStop) {
    SFileLines out;
    CFileHandle file = OpenForReading(path);
    if (!file.IsOpen()) {
        out.nErrno = errno;
        out.eNotice =
            errno == ENOENT || errno == ENOTDIR ? EPreviewNotice::Gone : EPreviewNotice::Unreadable;
        return out;
    }
    struct stat st {};
    if (SysCalls().Fstat(file.Fd(), &st) != 0) {
        out.nErrno = errno;
        out.eNotice = EPreviewNotice::Unreadable;
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.eNotice = EPreviewNotice::Unreadable; // no errno: not a regular file
        return out;
    }
    out.modified = TimeOf(st.st_mtim);
    std::vector<char> buffer(kReadPiece);
    unsigned nLine = 1;
    bool bInLine = false; // the line being read has its entry in arrLines
    bool bCut = false;    // and lost bytes to the limit
    auto endLine = [&] {
        if (bCut)
            DropPartialSequence(out.arrLines.back());
        bInLine = false;
        bCut = false;
    };
    // Takes the lines of [p, end), a piece of the text; true once line
    // nLast is complete.
    const auto take = [&](const char* p, const char* const end) {
        while (p < end) {
            if (nLine < nFirst) {
                const char* lf = FindNthLineFeed(p, end, nFirst - nLine);
                if (lf == end) {
                    nLine += static_cast<unsigned>(CountLineFeeds(p, end));
                    break;
                }
                nLine = nFirst;
                p = lf + 1;
                continue;
            }
            if (!bInLine) {
                out.arrLines.emplace_back();
                out.bLastEnded = false;
                bInLine = true;
            }
            const auto* found = static_cast<const char*>(std::memchr(p, '\n', end - p));
            const char* lf = found != nullptr ? found : end;
            std::string& line = out.arrLines.back();
            const std::size_t room = kMaxPreviewLineBytes - line.size();
            const auto run = static_cast<std::size_t>(lf - p);
            line.append(p, std::min(run, room));
            bCut = bCut || run > room;
            if (lf == end)
                break;
            endLine();
            out.bLastEnded = true;
            p = lf + 1;
            if (++nLine > nLast)
                return true;
        }
        return false;
    };
    // A file in UTF-16 with its mark is read whole and shown as the UTF-8 a
    // search converts it to, so its lines are the ones the listing names.
    std::string utf16;
    bool bUtf16 = false;
    bool bFirstPiece = true;
    while (true) {
        if (shouldStop())
            return std::nullopt;
        const ssize_t got = RetryOnInterrupt(
            [&] { return SysCalls().Read(file.Fd(), buffer.data(), buffer.size()); });
        if (got < 0) {
            out.nErrno = errno;
            out.eNotice = EPreviewNotice::Unreadable;
            out.arrLines.clear();
            return out;
        }
        const std::string_view piece(buffer.data(), static_cast<std::size_t>(got));
        if (bFirstPiece && Utf16MarkOf(piece) != EUtf16Mark::None) {
            bUtf16 = true;
            utf16.reserve(static_cast<std::size_t>(st.st_size));
        }
        bFirstPiece = false;
        if (bUtf16) {
            utf16.append(piece);
            if (got > 0)
                continue;
            const std::string text = Utf16ToUtf8(utf16);
            take(text.data(), text.data() + text.size());
            break;
        }
        if (got == 0)
            break;
        if (take(piece.data(), piece.data() + piece.size()))
            return out;
    }
    if (bInLine)
        endLine();
    return out;
}

// The lines read joined as the file holds them (each line's own line feed
// after it), for the matchers.
struct SWindowText {
    std::string strText;
    std::vector<std::size_t> arrStarts; // where each line begins in strText
    std::size_t LineEnd(std::size_t i, const SFileLines& lines) const {
        return arrStarts[i] + lines.arrLines[i].size();
    }
    std::size_t LineOf(std::size_t nPos) const {
        return static_cast<std::size_t>(std::upper_bound(arrStarts.begin(), arrStarts.end(), nPos) -
                                        arrStarts.begin() - 1);
    }
};

SWindowText JoinLines(const SFileLines& lines) {
    SWindowText window;
    for (std::size_t i = 0; i < lines.arrLines.size(); ++i) {
        window.arrStarts.push_back(window.strText.size());
        window.strText += lines.arrLines[i];
        if (i + 1 < lines.arrLines.size() || lines.bLastEnded)
            window.strText += '\n';
    }
    return window;
}

// The matches in the lines read, in order and without overlap. Each line is
// searched together with the `nLineFeeds` lines after it (all a match that
// begins in it may reach), so the work stays in proportion to a few lines
// however many lines are shown. Nothing when `shouldStop` said so.
std::optional<std::vector<SMatchSpan>> FindMatches(const CMatchSpanFinder& finder,
                                                   const SWindowText& window,
                                                   const SFileLines& lines, unsigned nLineFeeds,
                                                   const std::function<bool()>& shouldStop) {
    std::vector<SMatchSpan> matches;
    std::vector<SMatchSpan> found;
    std::size_t nDone = 0; // matched text ends here: the next match begins at or after it
    const std::size_t n = lines.arrLines.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (shouldStop())
            return std::nullopt;
        const std::size_t start = window.arrStarts[i];
        const std::size_t lineEnd = window.LineEnd(i, lines);
        if (nDone > lineEnd)
            continue;
        const std::size_t last = std::min(n - 1, i + nLineFeeds);
        const std::size_t sliceEnd =
            std::min(window.strText.size(), window.LineEnd(last, lines) + 1);
        const std::string_view slice(window.strText.data() + start, sliceEnd - start);
        found.clear();
        finder.FindFrom(slice, std::max(nDone, start) - start, found);
        for (const SMatchSpan& span : found) {
            const SMatchSpan at{start + span.nStart, start + span.nEnd};
            if (at.nStart > lineEnd)
                break; // found again from its own line
            matches.push_back(at);
            nDone = at.nEnd > at.nStart ? at.nEnd : at.nStart + 1;
        }
    }
    return matches;
}

// Where each byte offset of the valid UTF-8 `bytes` lies in its UTF-16 form.
std::vector<int> Utf16Offsets(std::string_view bytes) {
    std::vector<int> offsets(bytes.size() + 1);
    int nUnits = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        offsets[i] = nUnits;
        const auto c = static_cast<unsigned char>(bytes[i]);
        if ((c & 0xC0) != 0x80)
            nUnits += c >= 0xF0 ? 2 : 1;
    }
    offsets[bytes.size()] = nUnits;
    return offsets;
}

// A line's text as shown: control characters as their pictures (so none
// moves the text or starts a line of its own), the line and paragraph
// separators as replacement characters.
QString ShownText(std::string_view bytes) {
    QString text = DisplayText(bytes);
    for (QChar& ch : text) {
        const char16_t c = ch.unicode();
        if ((c < 0x20 && c != u'\t'))
            ch = QChar(char16_t(0x2400 + c));
        else if (c == 0x7F)
            ch = QChar(char16_t(0x2421));
        else if (c == 0x2028 || c == 0x2029)
            ch = QChar(char16_t(0xFFFD));
    }
    return text;
}

// A line without the carriage return that ends it before its line feed.
std::string_view ContentOf(const SFileLines& lines, std::size_t i) {
    std::string_view line = lines.arrLines[i];
    const bool bEnded = i + 1 < lines.arrLines.size() || lines.bLastEnded;
    if (bEnded && !line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// Line `i` as the listing lists it for hit line `nLine`.
std::string ListedLine(const SFileLines& lines, std::size_t i, unsigned nLine, int nExpandTab) {
    char number[16];
    std::snprintf(number, sizeof number, "%05u  ", nLine);
    std::string listed = number;
    ExpandTabs(ContentOf(lines, i), nExpandTab, listed, kMaxListedLine);
    return listed;
}

// Lines [nFrom, nTo] of the lines read (indices), each with its part of
// every match.
std::vector<SPreviewLine> ShownLines(const SFileLines& lines, const SWindowText& window,
                                     const std::vector<SMatchSpan>& matches, std::size_t nFrom,
                                     std::size_t nTo) {
    std::vector<SPreviewLine> shown;
    auto match = matches.begin();
    for (std::size_t i = nFrom; i <= nTo && i < lines.arrLines.size(); ++i) {
        const std::string_view content = ContentOf(lines, i);
        SPreviewLine line;
        line.strText = ShownText(content);
        const std::size_t start = window.arrStarts[i];
        const std::size_t end = start + content.size();
        while (match != matches.end() && match->nEnd <= start && match->nStart < start)
            ++match;
        std::vector<int> offsets;
        const bool bUtf8 = IsValidUtf8(content);
        if (bUtf8)
            offsets = Utf16Offsets(content);
        for (auto m = match; m != matches.end() && m->nStart < end; ++m) {
            const std::size_t from = std::max(m->nStart, start) - start;
            const std::size_t to = std::min(m->nEnd, end) - start;
            if (m->nEnd <= start || to <= from)
                continue;
            const int a = bUtf8 ? offsets[from] : static_cast<int>(from);
            const int b = bUtf8 ? offsets[to] : static_cast<int>(to);
            line.arrMatches.emplace_back(a, b - a);
        }
        shown.push_back(std::move(line));
    }
    return shown;
}

std::optional<SPreview> BuildPreview(const SPreviewRequest& request,
                                     const std::function<bool()>& shouldStop) {
    const unsigned nContext = static_cast<unsigned>(std::max(0, request.nContext));
    const unsigned nHit = request.nHitLine;
    const unsigned nMargin = nContext + request.nHitLineFeeds;
    const unsigned nFirst = nHit == 0 || nHit <= nMargin ? 1 : nHit - nMargin;
    const unsigned nLast = nHit == 0 ? 2 * nContext + 1 : nHit + nMargin;
    std::optional<SFileLines> lines = ReadFileLines(request.strPath, nFirst, nLast, shouldStop);
    if (!lines)
        return std::nullopt;
    SPreview preview;
    preview.eNotice = lines->eNotice;
    preview.nErrno = lines->nErrno;
    if (preview.eNotice != EPreviewNotice::None)
        return preview;
    if (request.since && lines->modified > *request.since)
        preview.eNotice = EPreviewNotice::Changed;

    const SWindowText window = JoinLines(*lines);
    std::vector<SMatchSpan> matches;
    if (request.pFinder) {
        auto found =
            FindMatches(*request.pFinder, window, *lines, request.nHitLineFeeds, shouldStop);
        if (!found)
            return std::nullopt;
        matches = std::move(*found);
    }
    const std::size_t nRead = lines->arrLines.size();
    std::size_t nFrom = 0; // the lines shown, as indices of the lines read
    std::size_t nTo = nRead == 0 ? 0 : nRead - 1;
    if (nHit != 0) {
        const std::size_t hit = nHit - nFirst;
        if (hit >= nRead) {
            // The file no longer reaches the hit: what is left of its
            // surroundings is shown.
            preview.eNotice = EPreviewNotice::Changed;
            nFrom = nHit - nFirst > nContext ? nHit - nFirst - nContext : 0;
        } else {
            if (ListedLine(*lines, hit, nHit, request.nExpandTab) != request.strListed)
                preview.eNotice = EPreviewNotice::Changed;
            // The hit's lines: those of the matches on its listed line.
            std::size_t markFirst = hit;
            std::size_t markLast = hit;
            for (const SMatchSpan& m : matches) {
                const std::size_t a = window.LineOf(m.nStart);
                const std::size_t b = window.LineOf(m.nEnd > m.nStart ? m.nEnd - 1 : m.nStart);
                if (a <= hit && hit <= b) {
                    markFirst = std::min(markFirst, a);
                    markLast = std::max(markLast, b);
                }
            }
            preview.nMarkFirst = nFirst + static_cast<unsigned>(markFirst);
            preview.nMarkLast = nFirst + static_cast<unsigned>(markLast);
            nFrom = markFirst > nContext ? markFirst - nContext : 0;
            nTo = std::min(nTo, markLast + nContext);
        }
    }
    preview.nFirstLine = nFirst + static_cast<unsigned>(nFrom);
    if (nRead > 0 && nFrom < nRead)
        preview.arrLines = ShownLines(*lines, window, matches, nFrom, nTo);
    return preview;
}

} // namespace

std::optional<SPreview> ReadPreview(const SPreviewRequest& request,
                                    const std::function<bool()>& shouldStop) {
    try {
        return BuildPreview(request, shouldStop);
    } catch (const std::bad_alloc&) {
        SPreview preview;
        preview.eNotice = EPreviewNotice::Unreadable;
        preview.nErrno = ENOMEM;
        return preview;
    }
}

std::optional<FileTime> FileModificationTime(const std::string& path) {
    CFileHandle file = OpenForReading(path);
    struct stat st {};
    if (!file.IsOpen() || SysCalls().Fstat(file.Fd(), &st) != 0)
        return std::nullopt;
    return TimeOf(st.st_mtim);
}

CPreviewReader::CPreviewReader(std::function<void(SPreview)> onRead, QObject* parent)
    : QObject(parent), m_onRead(std::move(onRead)) {}

CPreviewReader::~CPreviewReader() {
    {
        const std::lock_guard lock(m_mutex);
        m_bQuit = true;
    }
    m_bQuitNow = true;
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void CPreviewReader::Request(SPreviewRequest request) {
    {
        const std::lock_guard lock(m_mutex);
        m_pending = std::move(request);
        ++m_nTicket; // a read under way sees it and stops
    }
    m_bReading = true;
    if (!m_worker.joinable())
        m_worker = std::thread(&CPreviewReader::Run, this);
    m_wake.notify_one();
}

void CPreviewReader::Cancel() {
    const std::lock_guard lock(m_mutex);
    m_pending.reset();
    ++m_nTicket;
    m_bReading = false;
}

void CPreviewReader::Run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_bQuit || m_pending.has_value(); });
        if (m_bQuit)
            return;
        const SPreviewRequest request = std::move(*m_pending);
        m_pending.reset();
        const std::uint64_t nTicket = m_nTicket.load();
        lock.unlock();
        std::optional<SPreview> preview =
            ReadPreview(request, [&] { return m_bQuitNow.load() || m_nTicket.load() != nTicket; });
        if (preview) {
            auto result = std::make_shared<SPreview>(std::move(*preview));
            QMetaObject::invokeMethod(
                this, [this, nTicket, result] { Deliver(nTicket, std::move(*result)); },
                Qt::QueuedConnection);
        }
        ++m_nDone;
        lock.lock();
    }
}

void CPreviewReader::Deliver(std::uint64_t nTicket, SPreview preview) {
    // A result overtaken by a newer request is dropped.
    if (nTicket != m_nTicket.load())
        return;
    m_bReading = false;
    m_onRead(std::move(preview));
}
