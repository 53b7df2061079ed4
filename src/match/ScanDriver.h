// The scan shared by the three matchers: it asks a matcher for the next
// candidate position and whether a candidate is a hit, and keeps everything
// else the same for all three: line numbers (every line feed before a hit),
// the hit's line end, listing the hit's lines, moving on after a hit, the
// stop test, progress and the end-of-file rule.
#pragma once

#include "match/HitLister.h"
#include "match/LiteralFinder.h"
#include "match/MatchSink.h"

#include <string_view>

// What a matcher gives the scan.
//   const char* NextCandidate(const char* from, const char* blockEnd, SLineFeedCount& count)
//       the first position in [from, blockEnd) that may start a hit, or
//       nullptr; it may skip only positions that cannot start one. It may
//       count the line feeds it passed into `count`.
//   bool HitAt(const char* p, const char* lineEnd)
//       whether p starts a hit whose comparison may look up to lineEnd.
//   const char* AfterFailure(const char* p)
//       where to look next after p failed (p + 1, or further when every
//       position in between fails for the same reason).
//   void AfterHit(const char* next)
//       the scan goes on at `next`, the byte after the hit's line end.
class CScanDriver {
  public:
    CScanDriver(IMatchSink& sink, const SMatchInput& input, std::string_view findForLineEnds);

    template <class TMatcher> void Run(TMatcher& matcher);

    // The line end of a candidate at p (cached while p stays in one line).
    const char* LineEndFor(const char* p);

  private:
    // Reports progress at `p` (a block boundary; nothing at the end of the
    // file) and says whether the scan must stop. Pumps events.
    bool Advance(const char* p);
    void ListHit(const char* p, const char* lineEnd);

    IMatchSink& m_sink;
    const SMatchInput& m_input;
    CHitLister m_lister;
    std::size_t m_nLineFeeds;
    bool m_bEndsWithLineFeed;
    const char* m_pCounted;  // line feeds before here are in m_nLine
    unsigned m_nLine = 1;
    std::size_t m_nHitLines = 0;
    const char* m_pCachedFrom = nullptr;  // LineEndFor's answer holds for p in [from, firstLineFeed]
    const char* m_pCachedFirstLineFeed = nullptr;
    const char* m_pCachedLineEnd = nullptr;
};

// Text between two looks at the stop flag and two progress reports. Lines
// are counted only where a hit needs its number, so progress goes by bytes.
inline constexpr std::size_t kScanBlockBytes = 256 * 1024;

template <class TMatcher> void CScanDriver::Run(TMatcher& matcher) {
    const char* const end = m_input.pEnd;
    const char* p = m_input.pStart;
    while (p < end) {
        if (m_sink.ShouldStop())
            break;
        const char* blockEnd = end - p > static_cast<std::ptrdiff_t>(kScanBlockBytes) ? p + kScanBlockBytes : end;
        while (p < blockEnd) {
            SLineFeedCount count;
            const char* cand = matcher.NextCandidate(p, blockEnd, count);
            if (count.pCountedTo != nullptr && p == m_pCounted) {
                m_nLine += static_cast<unsigned>(count.nLineFeeds);
                m_pCounted = count.pCountedTo;
            }
            if (cand == nullptr) {
                p = blockEnd;
                break;
            }
            const char* lineEnd = LineEndFor(cand);
            if (!matcher.HitAt(cand, lineEnd)) {
                p = matcher.AfterFailure(cand);
                continue;
            }
            ListHit(cand, lineEnd);
            // The rest of the hit's last line is not searched.
            p = lineEnd < end ? lineEnd + 1 : end;
            matcher.AfterHit(p);
            if (m_sink.ShouldStop())
                break;
        }
        if (!Advance(p))
            break;
    }
    m_lister.FinishFile(m_nHitLines);
}
