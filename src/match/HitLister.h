// The matchers' shared hit bookkeeping: which lines a hit covers, the hit as
// a value for the sink, and when to report progress.
#pragma once

#include "match/MatchSink.h"

class CHitLister {
  public:
    CHitLister(IMatchSink& sink, const SMatchInput& input);

    // Reports the hit whose match is [matchStart, matchEnd) and whose lines
    // run from `lineStart` up to (not including) `lineEnd`, the first of them
    // number `nLine`: a CR before the last line's end (or at the very end)
    // is not part of it, and no empty line is reported past the end of the
    // buffer. Returns the number of lines the hit lies on.
    std::size_t ListSpan(const char* lineStart, const char* lineEnd, unsigned nLine,
                         const char* matchStart, const char* matchEnd);

    // The line end of a hit that starts at `p`, for a Find String holding
    // `nLineFeeds` line feeds: the (k+1)-th line feed at or after `p` (the k-th
    // when the Find String ends with a line feed), or the buffer's end.
    const char* HitLineEnd(const char* p, std::size_t nLineFeeds, bool bEndsWithLineFeed) const;

    // Calls ShowProgress with the share of the file the scan has passed
    // (`p`). Pumps events.
    void ReportProgress(const char* p);

    // Tells the sink the file's scan ended after `nHitLines` hit lines.
    void FinishFile(std::size_t nHitLines);

  private:
    IMatchSink& m_sink;
    const SMatchInput& m_input;
};
