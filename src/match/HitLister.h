// Turns a hit's lines into matched listing lines ("%05u  %s") and keeps the
// matchers' shared line bookkeeping: which lines a hit covers and when to
// report progress.
#pragma once

#include "match/MatchSink.h"

#include <string>

class CHitLister {
  public:
    CHitLister(IMatchSink& sink, const SMatchInput& input);

    // Lists the text from `lineStart` up to (not including) `lineEnd`, whose
    // first line is number `nLine`: a CR before a line feed or at the very end
    // is dropped, every line becomes one stored line, and no empty line is
    // listed past the end of the buffer. Returns the number of lines stored.
    std::size_t ListSpan(const char* lineStart, const char* lineEnd, unsigned nLine);

    // The line end of a hit that starts at `p`, for a Find String holding
    // `nLineFeeds` line feeds: the (k+1)-th line feed at or after `p` (the k-th
    // when the Find String ends with a line feed), or the buffer's end.
    const char* HitLineEnd(const char* p, std::size_t nLineFeeds, bool bEndsWithLineFeed) const;

    // Calls ShowProgress with the share of the file the scan has passed
    // (`p`). Pumps events.
    void ReportProgress(const char* p);

    // Stores the blank line after a file with hits, or reports "No match Found!".
    void FinishFile(std::size_t nHitLines);

  private:
    void StoreLine(const char* text, std::size_t length, unsigned nLine);

    IMatchSink& m_sink;
    const SMatchInput& m_input;
    std::string m_strLine; // reused for every formatted line
};
