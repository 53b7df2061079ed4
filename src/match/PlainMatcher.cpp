#include "match/PlainMatcher.h"

#include "match/HitLister.h"
#include "match/LineFeeds.h"
#include "match/LiteralFinder.h"

#include <algorithm>
#include <cstring>

namespace {

// Text between two looks at the stop flag and the progress counter.
constexpr std::size_t kBlockBytes = 1 << 20;

} // namespace

bool MatchPlain(IMatchSink& sink, const SMatchInput& input) {
    const std::string_view find = input.strFind;
    const std::size_t nLineFeeds = static_cast<std::size_t>(std::count(find.begin(), find.end(), '\n'));
    const bool bEndsWithLineFeed = find.back() == '\n';
    CLiteralFinder finder(find, input.bMatchCase);
    CHitLister lister(sink, input);

    const char* const start = input.pStart;
    const char* const end = input.pEnd;
    const char* p = start;
    const char* counted = start;  // line feeds before here are in nLine
    unsigned nLine = 1;
    std::size_t nHitLines = 0;

    while (p < end) {
        if (sink.ShouldStop())
            break;
        const char* blockEnd = end - p > static_cast<std::ptrdiff_t>(kBlockBytes) ? p + kBlockBytes : end;
        const char* hit = finder.Find(p, blockEnd - 1, end);
        if (hit == nullptr) {
            nLine += static_cast<unsigned>(CountLineFeeds(counted, blockEnd));
            counted = blockEnd;
            p = blockEnd;
            lister.ReportProgress(nLine, p);
            continue;
        }
        nLine += static_cast<unsigned>(CountLineFeeds(counted, hit));
        const char* lineStart = FindLineStart(start, hit);
        const char* lineEnd = lister.HitLineEnd(hit, nLineFeeds, bEndsWithLineFeed);
        nHitLines += lister.ListSpan(lineStart, lineEnd, nLine);
        // The rest of the hit's last line is not searched.
        const char* next = lineEnd < end ? lineEnd + 1 : end;
        nLine += static_cast<unsigned>(CountLineFeeds(hit, next));
        counted = next;
        p = next;
        lister.ReportProgress(nLine, p);
    }
    lister.FinishFile(nHitLines);
    return true;
}
