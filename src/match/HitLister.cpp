/*
 * Builds hit records from pointers into the buffer for the sink, finds where a hit's last line
 * ends, and turns a scan position into a progress percentage.
 */
#include "match/HitLister.h"

#include "match/LineFeeds.h"

#include <algorithm>

CHitLister::CHitLister(IMatchSink& sink, const SMatchInput& input) : m_sink(sink), m_input(input) {}

std::size_t CHitLister::ListSpan(const char* lineStart, const char* lineEnd, unsigned nLine,
                                 const char* matchStart, const char* matchEnd) {
    const char* spanEnd = lineEnd;
    // A span that runs to the end of the buffer and ends with its last line
    // feed has no further line: nothing is listed after that line feed.
    if (spanEnd == m_input.pEnd && spanEnd > lineStart && spanEnd[-1] == '\n')
        --spanEnd;
    // A carriage return at the span's end is left out, so a CR LF line lists without its CR.
    if (spanEnd > lineStart && spanEnd[-1] == '\r')
        --spanEnd;
    SHit hit;
    hit.nLine = nLine;
    hit.strLines = std::string_view(lineStart, static_cast<std::size_t>(spanEnd - lineStart));
    // A match reaching past the listed span is clamped to it, and nMatchEnd never falls before
    // nMatchStart.
    const auto offset = [&](const char* p) {
        return static_cast<std::size_t>(std::clamp(p, lineStart, spanEnd) - lineStart);
    };
    hit.nMatchStart = offset(matchStart);
    hit.nMatchEnd = std::max(hit.nMatchStart, offset(matchEnd));
    hit.strText =
        std::string_view(m_input.pStart, static_cast<std::size_t>(m_input.pEnd - m_input.pStart));
    m_sink.AddHit(hit);
    return HitLineCount(hit);
}

const char* CHitLister::HitLineEnd(const char* p, std::size_t nLineFeeds,
                                   bool bEndsWithLineFeed) const {
    // With bEndsWithLineFeed the hit ends at the nLineFeeds-th line feed from p, else at the one
    // after it: 2 feeds give the 2nd or the 3rd.
    std::size_t nth = bEndsWithLineFeed ? nLineFeeds : nLineFeeds + 1;
    return FindNthLineFeed(p, m_input.pEnd, nth);
}

void CHitLister::ReportProgress(const char* p) {
    unsigned long long passed = static_cast<unsigned long long>(p - m_input.pStart);
    // An empty buffer reports 0 percent instead of dividing by zero.
    int percent = m_input.nLength > 0 ? static_cast<int>(passed * 100 / m_input.nLength) : 0;
    m_sink.ShowProgress(m_input.strFileName, percent);
}

void CHitLister::FinishFile(std::size_t nHitLines) {
    m_sink.EndFile(nHitLines > 0);
}
