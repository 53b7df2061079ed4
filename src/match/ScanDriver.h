// The scan shared by the three matchers: it asks a matcher for the next
// candidate position and whether a candidate is a hit, and keeps everything
// else the same for all three: line numbers (every line feed before a hit),
// the hit's line end, listing the hit's lines, moving on after a hit, the
// stop test, progress and the end-of-file rule.
#pragma once

#include "match/HitLister.h"
#include "match/LiteralFinder.h"
#include "match/MatchSink.h"

#include <concepts>
#include <cstddef>
#include <string_view>

// What a matcher gives the scan.
//   const char* NextCandidate(const char* from, const char* blockEnd, SLineFeedCount& count)
//       the first position in [from, blockEnd) that may start a hit, or
//       nullptr; it may skip only positions that cannot start one. It may
//       count the line feeds it passed into `count`. A matcher that tests
//       candidates itself on the way hands over the next one untested once
//       a block's worth of work (kScanBlockBytes) is done since it last gave
//       its work away, so one call never runs long.
//   bool HitAt(const char* p, const char* lineEnd)
//       whether p starts a hit whose comparison may look up to lineEnd.
//   const char* AfterFailure(const char* p)
//       where to look next after p failed (p + 1, or further when every
//       position in between fails for the same reason).
//   const char* MatchEnd(const char* p)
//       after HitAt(p, ...) said yes: the end of the bytes the hit matched.
//   void AfterHit(const char* next)
//       the scan goes on at `next`, the byte after the hit's line end.
// and, optionally,
//   std::size_t TakeWork()
//       the work the matcher did since the last call beyond the positions
//       the scan passed (bytes it compared or read ahead, items it tried),
//       so that the scan looks at the stop flag and reports progress after a
//       bounded amount of work however a long line or a long Find String
//       makes a matcher work.
class CScanDriver {
  public:
    CScanDriver(IMatchSink& sink, const SMatchInput& input, std::string_view findForLineEnds);

    template <class TMatcher> void Run(TMatcher& matcher);

    // The line end of a candidate at p (cached while p stays in one line).
    const char* LineEndFor(const char* p);

    // What Run does for every matcher, open to a scan that finds its hits
    // by itself (the Perl-compatible one):
    //
    // Counts `nWork` more units of work; once a progress report's worth has
    // gathered, reports progress at `p` (nothing at the end of the file),
    // which pumps events.
    void CountWork(const char* p, std::size_t nWork);
    // Lists the hit whose match is [p, matchEnd) on the lines from p's to
    // the one ending at `lineEnd`; hits come in text order.
    void ListHit(const char* p, const char* matchEnd, const char* lineEnd);
    // The file's scan ended: its end is told to the sink.
    void FinishFile() { m_lister.FinishFile(m_nHitLines); }
    // Whether a hit was listed.
    bool AnyHit() const { return m_nHitLines > 0; }

  private:
    IMatchSink& m_sink;
    const SMatchInput& m_input;
    CHitLister m_lister;
    std::size_t m_nLineFeeds;
    bool m_bEndsWithLineFeed;
    const char* m_pCounted; // line feeds before here are in m_nLine
    unsigned m_nLine = 1;
    std::size_t m_nHitLines = 0;
    std::size_t m_nWorkSinceProgress = 0;
    const char* m_pCachedFrom = nullptr; // LineEndFor's answer holds for p in [from, firstLineFeed]
    const char* m_pCachedFirstLineFeed = nullptr;
    const char* m_pCachedLineEnd = nullptr;
};

// Work between two looks at the stop flag: the positions a matcher is asked
// about at once, and the work (positions passed, candidates tested, what a
// matcher reports) after which a scan looks at the flag even inside one
// long line. A unit of work is a byte read or an item tried, a few
// nanoseconds at most, so the flag is read many times a second.
inline constexpr std::size_t kScanBlockBytes = 64 * 1024;
// Work between two progress reports. Each report pumps events, which is how
// an abort reaches a running scan, so they come after a bounded amount of
// work too, inside one long line as elsewhere.
inline constexpr std::size_t kProgressWork = 256 * 1024;

namespace scan_detail {
template <class TMatcher> std::size_t TakeWork(TMatcher& matcher) {
    if constexpr (requires {
                      { matcher.TakeWork() } -> std::convertible_to<std::size_t>;
                  })
        return matcher.TakeWork();
    else
        return 0;
}
} // namespace scan_detail

template <class TMatcher> void CScanDriver::Run(TMatcher& matcher) {
    const char* const end = m_input.pEnd;
    const char* p = m_input.pStart;
    while (p < end) {
        if (m_sink.ShouldStop())
            break;
        const char* const blockStart = p;
        const char* blockEnd =
            end - p > static_cast<std::ptrdiff_t>(kScanBlockBytes) ? p + kScanBlockBytes : end;
        // One unit for each candidate tested, and what the tests cost the
        // matcher beyond that.
        std::size_t nTestWork = 0;
        while (p < blockEnd) {
            SLineFeedCount count;
            const char* cand = matcher.NextCandidate(p, blockEnd, count);
            if (count.pCountedTo != nullptr && p == m_pCounted) {
                m_nLine += static_cast<unsigned>(count.nLineFeeds);
                m_pCounted = count.pCountedTo;
            }
            if (cand == nullptr) {
                nTestWork += scan_detail::TakeWork(matcher);
                p = blockEnd;
                break;
            }
            const char* lineEnd = LineEndFor(cand);
            const bool bHit = matcher.HitAt(cand, lineEnd);
            nTestWork += 1 + scan_detail::TakeWork(matcher);
            if (!bHit) {
                p = matcher.AfterFailure(cand);
                // A block's worth of work done: time to look at the flag.
                if (nTestWork + static_cast<std::size_t>(p - blockStart) >= kScanBlockBytes)
                    break;
                continue;
            }
            ListHit(cand, matcher.MatchEnd(cand), lineEnd);
            // The rest of the hit's last line is not searched.
            p = lineEnd < end ? lineEnd + 1 : end;
            matcher.AfterHit(p);
            // Storing the hit's lines may have stopped the run (a full
            // listing): the flag is read again before the next candidate.
            break;
        }
        CountWork(p, static_cast<std::size_t>(p - blockStart) + nTestWork);
    }
    FinishFile();
}
