#include "ReferencePlainMatcher.h"

#include "ReferenceListing.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using reference::Agrees;
using reference::FormatLine;

// Lists the bytes [lineStart, lineEnd), whose first line is nLine; returns the
// number of lines stored.
std::size_t ListHit(reference::CListingSink& sink, const SMatchInput& input, const char* lineStart,
                    const char* lineEnd, unsigned nLine) {
    std::string_view span(lineStart, static_cast<std::size_t>(lineEnd - lineStart));
    // The file's last line feed ends its last line; no line follows it.
    if (lineEnd == input.pEnd && !span.empty() && span.back() == '\n')
        span.remove_suffix(1);
    if (!span.empty() && span.back() == '\r')
        span.remove_suffix(1);
    std::size_t stored = 0;
    std::string piece;
    for (std::size_t i = 0; i <= span.size(); ++i) {
        if (i == span.size() || span[i] == '\n') {
            if (i < span.size() && !piece.empty() && piece.back() == '\r')
                piece.pop_back();
            sink.AddLine(
                FormatLine(nLine + static_cast<unsigned>(stored), piece, sink.ExpandTab()));
            ++stored;
            piece.clear();
        } else {
            piece += span[i];
        }
    }
    return stored;
}

} // namespace

bool ReferenceMatchPlain(reference::CListingSink& sink, const SMatchInput& input,
                         bool bEndsWithLineEnd) {
    const std::string_view find = input.strFind;
    const std::size_t n = find.size();
    const std::size_t nFindLineFeeds = reference::CountFindLineFeeds(find);
    const bool bLastByteLineFeed = find.back() == '\n';
    // Stepping over a line feed before the candidate test would hide every
    // hit of a Find String that begins with a line feed at such a line feed
    // (found or not depending on how many empty lines go before it); such a
    // line feed is tried as a candidate like any other byte.
    const bool bStepOverLineFeeds = !bEndsWithLineEnd && find.front() != '\n';

    const char* const end = input.pEnd;
    const char* p = input.pStart;
    unsigned nLine = 1;
    const char* lineStart = p;
    std::size_t nHitLines = 0;
    auto countLineFeed = [&](const char* lf) {
        ++nLine;
        lineStart = lf + 1;
    };

    while (p < end) {
        // 1. abort or stop
        if (sink.ShouldStop())
            break;
        // 2. step over a line feed
        if (*p == '\n' && bStepOverLineFeeds) {
            countLineFeed(p);
            ++p;
            if (p == end)
                break;
        }
        // 3. candidate test
        if (!Agrees(*p, find[0], input.bMatchCase)) {
            if (*p == '\n')
                countLineFeed(p);
            ++p;
            continue;
        }
        // 4. line end: the (k+1)-th line feed at or after p, the k-th when the
        // Find String's last byte is a line feed, else the buffer's end.
        const char* lineEnd =
            reference::CandidateLineEnd(p, end, nFindLineFeeds, bLastByteLineFeed);
        const char* limit = lineEnd;
        if (bEndsWithLineEnd)
            limit = static_cast<std::size_t>(end - p) >= n ? p + n : end;
        // 5. compare the rest while below the limit
        std::size_t nAgreed = 1;
        for (const char* t = p + 1; nAgreed < n && t < limit; ++t, ++nAgreed) {
            if (!Agrees(*t, find[nAgreed], input.bMatchCase))
                break;
        }
        if (nAgreed < n) {
            // A line feed tried and failed is still a line passed.
            if (*p == '\n')
                countLineFeed(p);
            ++p;
            continue;
        }
        // 6. list the hit, then move on past its last line
        nHitLines += ListHit(sink, input, lineStart, lineEnd, nLine);
        for (const char* q = p; q < end && q <= lineEnd; ++q)
            nLine += (*q == '\n');
        p = lineEnd < end ? lineEnd + 1 : end;
        lineStart = p;
    }

    if (nHitLines > 0)
        sink.AddLine(" ");
    else
        sink.AddFailure("No match Found!");
    return true;
}
