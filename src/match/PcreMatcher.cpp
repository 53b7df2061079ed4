#include "match/PcreMatcher.h"

#include "match/ScanDriver.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where the piece that starts at `from` ends: after its last line feed, or,
// in a line longer than a piece, at the start of a character (back to the
// start of the one the end cuts, or past it when that one starts the piece)
// and never between the CR and the LF of a line end, so a search that starts
// there starts where a search of the whole text could have.
const char* PieceEnd(const char* from, const char* end, std::size_t nPieceBytes) {
    if (static_cast<std::size_t>(end - from) <= nPieceBytes)
        return end;
    const char* limit = from + nPieceBytes;
    if (const void* lf = ::memrchr(from, '\n', nPieceBytes); lf != nullptr)
        return static_cast<const char*>(lf) + 1;
    // A UTF-8 character has at most three continuation bytes.
    const char* cut = limit;
    while (cut > from && limit - cut < 3 && IsContinuationByte(*cut))
        --cut;
    if (cut == from) {
        cut = limit;
        while (cut < end && cut - limit < 3 && IsContinuationByte(*cut))
            ++cut;
    } else if (IsContinuationByte(*cut)) {
        cut = limit; // no character's start: invalid bytes, cut anywhere
    }
    if (cut < end && cut[-1] == '\r' && *cut == '\n')
        ++cut;
    return cut;
}

// What one piece's search found: a match (where the scan lists a hit),
// none, or a limit reached; and where the piece ended.
struct SPieceFind {
    EPcreFind eFind = EPcreFind::None;
    SPcreMatch match;
    std::size_t nPieceEnd = 0;
};

// Searches the piece of the text [0, nLength) that starts at `nFrom` with
// `pArea` (the pattern's own scan area when nullptr): the first match that starts in it (or at its
// end: the next piece would find that one first all the same, and so the last start allowed is
// never the LF of a CR LF, where the machine code may wrongly start one).
// Past a final line feed there is no line to list: no match starts there.
SPieceFind FindInPiece(const CPcrePattern& pattern, CPcreWorkArea* pArea, const char* text,
                       std::size_t nLength, std::size_t nFrom, std::size_t nPieceBytes) {
    SPieceFind piece;
    piece.nPieceEnd =
        static_cast<std::size_t>(PieceEnd(text + nFrom, text + nLength, nPieceBytes) - text);
    piece.eFind =
        pArea != nullptr
            ? pattern.Find(text, nLength, nFrom, piece.nPieceEnd, piece.match, *pArea)
            : pattern.Find(text, nLength, nFrom, piece.nPieceEnd, piece.match, EPcreUse::Scan);
    if (piece.eFind == EPcreFind::Found && piece.match.nStart == nLength && nLength > 0 &&
        text[nLength - 1] == '\n')
        piece.eFind = EPcreFind::None;
    return piece;
}

// Where the scan goes on after the hit of `match` in the text [0, nLength):
// after the line its last byte lies in (a match that ends with a line feed
// ends on that line), or at the end.
std::size_t AfterHit(const char* text, std::size_t nLength, const SPcreMatch& match) {
    const std::size_t last = match.nEnd > match.nStart ? match.nEnd - 1 : match.nStart;
    const void* lf = last < nLength ? std::memchr(text + last, '\n', nLength - last) : nullptr;
    return lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text) + 1
                         : nLength;
}

// Lists the hits of the pieces' searches through the scan driver, which
// numbers, lists and counts them as every matcher's.
class CPcreScan {
  public:
    CPcreScan(IMatchSink& sink, const SMatchInput& input, const CPcrePattern& pattern,
              const SPcreScanOptions& options)
        : m_sink(sink), m_input(input), m_pattern(pattern), m_driver(sink, input, {}),
          m_options(options) {
        if (m_options.nPieceBytes == 0)
            m_options.nPieceBytes = 1;
    }

    void Run() {
        const char* const start = m_input.pStart;
        const char* const end = m_input.pEnd;
        const std::size_t nLength = static_cast<std::size_t>(end - start);
        const char* p = start;
        if (const SPcreHitsAhead* pAhead = m_options.pHitsAhead) {
            // The hits found ahead are listed as the scan would list them,
            // the stop flag read before each.
            for (const SPcreMatch& match : pAhead->arrMatches) {
                if (m_sink.ShouldStop()) {
                    m_driver.FinishFile();
                    return;
                }
                const char* next = ListHit(match);
                m_driver.CountWork(next, static_cast<std::size_t>(next - p));
                p = next;
            }
            p = start +
                std::max(static_cast<std::size_t>(p - start), std::min(pAhead->nResumeAt, nLength));
        }
        while (p < end) {
            if (m_sink.ShouldStop())
                break;
            const SPieceFind piece =
                FindInPiece(m_pattern, m_options.pArea, start, nLength,
                            static_cast<std::size_t>(p - start), m_options.nPieceBytes);
            if (piece.eFind == EPcreFind::TooComplex) {
                GiveUp();
                return;
            }
            const char* next = start + piece.nPieceEnd;
            if (piece.eFind == EPcreFind::Found)
                next = ListHit(piece.match);
            m_driver.CountWork(next, static_cast<std::size_t>(next - p));
            p = next;
        }
        m_driver.FinishFile();
    }

  private:
    // Lists the hit of `match`: the lines from the one it starts in to the
    // one it ends in (as AfterHit says). Returns where the scan goes on.
    const char* ListHit(const SPcreMatch& match) {
        const char* const start = m_input.pStart;
        const std::size_t nLength = static_cast<std::size_t>(m_input.pEnd - start);
        const char* matchStart = start + match.nStart;
        const char* next = start + AfterHit(start, nLength, match);
        const char* lineEnd = next > matchStart && next[-1] == '\n' ? next - 1 : next;
        m_driver.ListHit(matchStart, start + match.nEnd, lineEnd);
        return next;
    }

    // The pattern reached a limit: the file ends with its failure line (and
    // the blank line after its hits, when it has some).
    void GiveUp() {
        if (m_driver.AnyHit())
            m_driver.FinishFile();
        m_sink.AddFailure(kPcreTooComplexReason);
    }

    IMatchSink& m_sink;
    const SMatchInput& m_input;
    const CPcrePattern& m_pattern;
    CScanDriver m_driver;
    SPcreScanOptions m_options;
};

} // namespace

bool MatchPcre(IMatchSink& sink, const SMatchInput& input, const CPcrePattern& pattern,
               const SPcreScanOptions& options) {
    CPcreScan scan(sink, input, pattern, options);
    scan.Run();
    return true;
}

EPcreProbe FindPcreHitsAhead(const CPcrePattern& pattern, CPcreWorkArea& area, const char* text,
                             std::size_t nLength, SPcreHitsAhead& ahead,
                             const std::function<bool()>& shouldStop, std::size_t nMaxHits,
                             std::size_t nPieceBytes) {
    ahead = SPcreHitsAhead{};
    std::size_t p = 0;
    while (p < nLength) {
        ahead.nResumeAt = p;
        if (ahead.arrMatches.size() >= nMaxHits || (shouldStop && shouldStop()))
            return EPcreProbe::Unsure;
        const SPieceFind piece = FindInPiece(pattern, &area, text, nLength, p, nPieceBytes);
        if (piece.eFind == EPcreFind::TooComplex)
            return EPcreProbe::Unsure;
        if (piece.eFind == EPcreFind::Found) {
            ahead.arrMatches.push_back(piece.match);
            p = AfterHit(text, nLength, piece.match);
        } else {
            p = piece.nPieceEnd;
        }
    }
    ahead.nResumeAt = nLength;
    return ahead.arrMatches.empty() ? EPcreProbe::NoHit : EPcreProbe::Hit;
}
