/*
 * Handles the bookkeeping around a matcher's calls: candidate line ends, hit line numbers, listing
 * hit lines and counting work for progress. Line numbers advance lazily, and m_pCounted marks how
 * far line feeds are already in m_nLine.
 */
#include "match/ScanDriver.h"

#include "match/LineFeeds.h"

#include <algorithm>
#include <cstring>

CScanDriver::CScanDriver(IMatchSink& sink, const SMatchInput& input,
                         std::string_view findForLineEnds)
    : m_sink(sink), m_input(input), m_lister(sink, input),
      m_nLineFeeds(static_cast<std::size_t>(
          std::count(findForLineEnds.begin(), findForLineEnds.end(), '\n'))),
      m_bEndsWithLineFeed(!findForLineEnds.empty() && findForLineEnds.back() == '\n'),
      m_pCounted(input.pStart) {}

const char* CScanDriver::LineEndFor(const char* p) {
    // A p from the cached start up to its line's first line feed reuses the cached end. A p past
    // that line feed computes it again.
    if (m_pCachedFrom != nullptr && p >= m_pCachedFrom && p <= m_pCachedFirstLineFeed)
        return m_pCachedLineEnd;
    const char* end = m_input.pEnd;
    const void* lf = p < end ? std::memchr(p, '\n', static_cast<std::size_t>(end - p)) : nullptr;
    m_pCachedFrom = p;
    m_pCachedFirstLineFeed = lf != nullptr ? static_cast<const char*>(lf) : end;
    // Every position up to the first line feed shares the line end.
    m_pCachedLineEnd = m_lister.HitLineEnd(p, m_nLineFeeds, m_bEndsWithLineFeed);
    return m_pCachedLineEnd;
}

void CScanDriver::CountWork(const char* p, std::size_t nWork) {
    if (m_input.pnWork != nullptr)
        *m_input.pnWork += nWork;
    m_nWorkSinceProgress += nWork;
    // Progress is reported only after kProgressWork units have gathered, and never at the end of
    // the file.
    if (m_nWorkSinceProgress >= kProgressWork && p < m_input.pEnd) {
        m_nWorkSinceProgress = 0;
        m_lister.ReportProgress(p);
    }
}

void CScanDriver::ListHit(const char* p, const char* matchEnd, const char* lineEnd) {
    const char* end = m_input.pEnd;
    // The line feeds since m_pCounted give p's line number. Counting on through the line end moves
    // m_pCounted past this hit.
    m_nLine += static_cast<unsigned>(CountLineFeeds(m_pCounted, p));
    const char* lineStart = FindLineStart(m_input.pStart, p);
    m_nHitLines += m_lister.ListSpan(lineStart, lineEnd, m_nLine, p, matchEnd);
    const char* next = lineEnd < end ? lineEnd + 1 : end;
    m_nLine += static_cast<unsigned>(CountLineFeeds(p, next));
    m_pCounted = next;
}
