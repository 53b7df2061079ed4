#include "match/RegExpMatcher.h"

#include "match/ByteClass.h"
#include "match/LiteralFinder.h"
#include "match/RegExpProgram.h"
#include "match/ScanDriver.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Finds the hits for the scan. Every candidate is tested here, with the
// candidate's line end found only when an item could pass it, so the scan
// is handed hits only; the positions skipped on the way are those the
// item-by-item test would turn down as well. A candidate costs up to the
// pattern's length in items, so the tests stop once a block's worth of work
// is done: the next position to test is handed over untested (HitAt tests
// it), and the scan reads its stop flag soon after, however long the
// pattern.
class CRegExpCandidates {
  public:
    CRegExpCandidates(const SMatchInput& input, const SRegExpPattern& pattern)
        : m_input(input), m_pattern(pattern),
          m_program(*pattern.pList, input.bMatchCase, pattern.bAnchorLineStart, input.pStart,
                    input.pEnd, pattern.pnSteps),
          m_first(FirstClass()) {
        const CRegExpProgram::SItem& first = m_program.Item(0);
        // A repeated set takes the same run from every position inside it,
        // so after a failure the rest of the run fails the same way, as long
        // as the run holds no line feed: its positions share the line end,
        // and none of them is a line start.
        m_bSkipRun = first.bRepeat && !first.bComplement && !first.bMayTakeLineFeed &&
                     (first.eKind == CRegExpProgram::EKind::Set ||
                      first.eKind == CRegExpProgram::EKind::AnyByte);
        if (m_eSearch == ESearch::EveryPosition)
            return;
        // The ordinary bytes the pattern begins with.
        std::string head;
        for (char16_t x : pattern.pList->Pattern()) {
            if (x == u'.' || IsElementCode(x))
                break;
            head += static_cast<char>(x);
        }
        if (!head.empty()) {
            m_finder = std::make_unique<CLiteralFinder>(head, input.bMatchCase);
            m_eSearch = ESearch::Literal;
            return;
        }
        PrepareRunEdge();
    }

    const char* NextCandidate(const char* from, const char* blockEnd, SLineFeedCount& count) {
        m_nPauseAt = m_nWorkTaken + kScanBlockBytes;
        switch (m_eSearch) {
        case ESearch::EveryPosition:
            return NextAtEveryPosition(from, blockEnd);
        case ESearch::Literal:
            return NextAfterLiteral(from, blockEnd, count);
        case ESearch::RunEdge:
            return NextAtRunEdge(from, blockEnd);
        case ESearch::FirstByte:
            break;
        }
        return NextByFirstByte(from, blockEnd);
    }

    // Every candidate handed out was tested by the program already (which
    // finds the same line end as the scan's by itself), except the one
    // handed over untested: it is tested here.
    bool HitAt(const char* p, const char* /*lineEnd*/) {
        if (p != m_pUntested)
            return true;
        m_pUntested = nullptr;
        const char* firstEnd = nullptr;
        if (m_program.HitAt(p, &firstEnd))
            return true;
        m_pResume = m_pUntestedResume != nullptr ? m_pUntestedResume : AfterFailed(p, firstEnd);
        return false;
    }

    const char* MatchEnd(const char*) const { return m_program.MatchEnd(); }

    const char* AfterFailure(const char* p) {
        const char* next = m_pResume != nullptr ? m_pResume : p + 1;
        m_pResume = nullptr;
        m_pNextStepStart = next;
        return next;
    }
    void AfterHit(const char* next) { m_pNextStepStart = next; }

    // The work since the last call: the steps the program took (items
    // tried, bytes its runs and line-end searches walked) and what the
    // literal head's finder compared or read, for the scan's count of work.
    std::size_t TakeWork() {
        const std::size_t nWork = Work() - m_nWorkTaken;
        m_nWorkTaken += nWork;
        return nWork;
    }

  private:
    enum class ESearch { EveryPosition, Literal, RunEdge, FirstByte };

    // The bytes the first item can take; sets m_eSearch to EveryPosition when
    // it can also take a line feed or nothing.
    std::array<bool, 256> FirstClass() {
        std::array<bool, 256> first{};
        // Positions where the first item can take a line feed, or nothing,
        // are tried one by one as the scan steps over them.
        if (!m_program.FirstBytes(&first) || first['\n']) {
            m_eSearch = ESearch::EveryPosition;
            return {};
        }
        return first;
    }

    // A head of a repeated set S followed by an item E that must take a byte
    // no member of S can be: a hit's run of S ends right before a byte E can
    // take, and every position of that run takes the same run, so only the
    // run's first position (from the scan position on) needs a test.
    void PrepareRunEdge() {
        const CRegExpProgram::SItem& first = m_program.Item(0);
        if (m_program.Size() < 2 || first.eKind != CRegExpProgram::EKind::Set ||
            first.bComplement || first.bOptional || !first.bRepeat)
            return;
        std::array<bool, 256> edge{};
        if (!m_program.StartBytes(1, &edge))
            return;
        for (std::size_t b = 0; b < 256; ++b) {
            if (edge[b] && (*first.pMember)[b])
                return;
        }
        m_eSearch = ESearch::RunEdge;
        m_edge.emplace(edge);
        // When E takes exactly one byte, the item after it must take the
        // next byte.
        const CRegExpProgram::SItem& e = m_program.Item(1);
        const bool bOneByte =
            e.eKind == CRegExpProgram::EKind::Byte || e.eKind == CRegExpProgram::EKind::Dot ||
            (e.eKind == CRegExpProgram::EKind::Set && (!e.bRepeat || e.bComplement));
        m_bEdgeOneByte = bOneByte;
        std::array<bool, 256> after{};
        if (bOneByte && m_program.Size() > 2 && m_program.StartBytes(2, &after))
            m_afterEdge.emplace(after);
    }

    std::size_t Work() const { return m_program.Steps() + (m_finder ? m_finder->Work() : 0); }

    // Whether a block's worth of work is done since the scan last took it:
    // the next position is then handed over untested.
    bool WorkSpent() const { return Work() >= m_nPauseAt; }
    // `resume`, when set, is where the scan goes on if p fails (else as
    // AfterFailed says).
    const char* HandOverUntested(const char* p, const char* resume = nullptr) {
        m_pUntested = p;
        m_pUntestedResume = resume;
        return p;
    }

    // Where the scan goes on after a candidate at p failed, its first item
    // having left the text at firstEnd: a repeated set takes the same run
    // from every position inside it, so the rest of the run fails the same
    // way.
    const char* AfterFailed(const char* p, const char* firstEnd) const {
        return (m_bSkipRun && firstEnd != nullptr && firstEnd > p + 1) ? firstEnd : p + 1;
    }

    bool AtLineStart(const char* p) const { return p == m_input.pStart || p[-1] == '\n'; }
    const char* NextLineStart(const char* p) const {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(m_input.pEnd - p));
        return lf != nullptr ? static_cast<const char*>(lf) + 1 : m_input.pEnd;
    }

    // Every position in turn; a line feed at the start of a scan step (the
    // first position after a failure or a hit) is stepped over.
    const char* NextAtEveryPosition(const char* p, const char* blockEnd) {
        for (;;) {
            if (p == m_pNextStepStart && *p == '\n')
                ++p;
            if (p >= blockEnd)
                return nullptr;
            if (WorkSpent())
                return HandOverUntested(p);
            const char* firstEnd = nullptr;
            if (m_program.HitAt(p, &firstEnd))
                return p;
            p = AfterFailed(p, firstEnd);
            m_pNextStepStart = p;
        }
    }

    // Only a position where the literal head agrees can start a hit.
    const char* NextAfterLiteral(const char* p, const char* blockEnd, SLineFeedCount& count) {
        SLineFeedCount* pCount = &count;
        while (p < blockEnd) {
            const char* q = m_finder->Find(p, blockEnd - 1, m_input.pEnd, pCount);
            pCount = nullptr; // the count holds for the first search only
            if (q == nullptr)
                return nullptr;
            if (WorkSpent())
                return HandOverUntested(q);
            const char* firstEnd = nullptr;
            if (m_program.HitAt(q, &firstEnd))
                return q;
            // Only a line start can pass the anchor.
            p = m_pattern.bAnchorLineStart ? NextLineStart(q) : q + 1;
        }
        return nullptr;
    }

    // The positions whose byte the first item can take.
    const char* NextByFirstByte(const char* p, const char* blockEnd) {
        if (m_pattern.bAnchorLineStart)
            return NextAtLineStarts(p, blockEnd);
        while (p < blockEnd) {
            const char* q = m_first.Find(p, blockEnd - 1);
            if (q == nullptr)
                return nullptr;
            if (WorkSpent())
                return HandOverUntested(q);
            const char* firstEnd = nullptr;
            if (m_program.HitAt(q, &firstEnd))
                return q;
            p = AfterFailed(q, firstEnd);
        }
        return nullptr;
    }

    // Only a line start can pass the anchor.
    const char* NextAtLineStarts(const char* p, const char* blockEnd) {
        if (!AtLineStart(p))
            p = NextLineStart(p);
        while (p < blockEnd) {
            if (m_first.Has(*p)) {
                if (WorkSpent())
                    return HandOverUntested(p);
                const char* firstEnd = nullptr;
                if (m_program.HitAt(p, &firstEnd))
                    return p;
            }
            p = NextLineStart(p);
        }
        return nullptr;
    }

    // The run-edge search: an edge byte after a member of the run, then the
    // run's first position from `from` on.
    const char* NextAtRunEdge(const char* from, const char* blockEnd) {
        const CByteClass& run = m_first;
        const char* const end = m_input.pEnd;
        const char* const last = blockEnd < end ? blockEnd : end - 1;
        const char* q = from + 1;
        while (q <= last) {
            q = m_edge->FindBetween(run, m_afterEdge ? &*m_afterEdge : nullptr, q, last);
            if (q == nullptr)
                break;
            const char* r = q - 1;
            while (r > from && run.Has(r[-1]))
                --r;
            // After a failure the search goes on after this edge, as here.
            if (WorkSpent())
                return HandOverUntested(r, q);
            // An edge byte that E takes alone is matched already.
            if ((!m_pattern.bAnchorLineStart || AtLineStart(r)) &&
                (m_bEdgeOneByte ? m_program.RestFits(r, q + 1, 2) : m_program.RestFits(r, q, 1)))
                return r;
            ++q;
        }
        // A run that goes on past the block: its positions in the block
        // share the fate of its first one.
        if (blockEnd < end && run.Has(*blockEnd) && run.Has(blockEnd[-1])) {
            const char* r = blockEnd - 1;
            while (r > from && run.Has(r[-1]))
                --r;
            if (WorkSpent())
                return HandOverUntested(r, blockEnd);
            const char* firstEnd = nullptr;
            if (m_program.HitAt(r, &firstEnd))
                return r;
        }
        return nullptr;
    }

    const SMatchInput& m_input;
    const SRegExpPattern& m_pattern;
    ESearch m_eSearch = ESearch::FirstByte;
    CRegExpProgram m_program;
    CByteClass m_first; // the bytes the first item can take
    std::unique_ptr<CLiteralFinder> m_finder;
    bool m_bSkipRun = false;
    std::optional<CByteClass> m_edge; // RunEdge: the bytes the item after the run can start with
    std::optional<CByteClass> m_afterEdge; // RunEdge: the bytes the item after that can start with
    bool m_bEdgeOneByte = false;           // RunEdge: the item after the run takes one byte

    std::size_t m_nWorkTaken = 0;
    std::size_t m_nPauseAt = 0;              // the work at which the tests stop
    const char* m_pUntested = nullptr;       // handed over untested
    const char* m_pUntestedResume = nullptr; // where to go on if it fails (or nullptr)
    const char* m_pResume = nullptr;         // where to go on after it failed
    const char* m_pNextStepStart = m_input.pStart;
};

} // namespace

bool MatchRegExp(IMatchSink& sink, const SMatchInput& input, const SRegExpPattern& pattern) {
    CHitLister lister(sink, input);
    const RegExpText& compiled = pattern.pList->Pattern();
    if (compiled.empty()) {
        lister.FinishFile(0);
        return true;
    }
    // The scan finds a candidate's line end by the line feeds of the
    // compiled pattern: those it holds outside every element.
    std::string lineFeeds(compiled.size(), ' ');
    for (std::size_t i = 0; i < compiled.size(); ++i) {
        if (compiled[i] == u'\n')
            lineFeeds[i] = '\n';
    }
    CRegExpCandidates candidates(input, pattern);
    CScanDriver driver(sink, input, lineFeeds);
    driver.Run(candidates);
    return true;
}
