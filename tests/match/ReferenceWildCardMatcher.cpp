#include "ReferenceWildCardMatcher.h"

#include "ReferenceListing.h"

#include "platform/Utf8.h"

#include <string_view>

namespace {

using reference::Agrees;

// The bytes of the character at t: a valid UTF-8 sequence that ends at or
// before the limit, else one byte.
std::size_t CharLength(const char* t, const char* limit) {
    const std::size_t n =
        Utf8SequenceLength(std::string_view(t, static_cast<std::size_t>(limit - t) + 1));
    return n > 0 ? n : 1;
}

// Items 2 to n of the Find String against the text after its first item
// (a byte, or the character a leading wild card takes), while the text
// position is at or before the limit.
bool CompareRest(std::string_view find, bool bMatchCase, const char* p, const char* limit) {
    const std::size_t n = find.size();
    const char* t = p + (find[0] == '?' || find[0] == '*' ? CharLength(p, limit) : 1);
    std::size_t k = 1;
    while (k < n && t <= limit) {
        const char f = find[k];
        if (f == '?') {
            t += CharLength(t, limit);
            ++k;
            continue;
        }
        if (f != '*') {
            if (!Agrees(*t, f, bMatchCase))
                return false;
            ++t;
            ++k;
            continue;
        }
        // A "*" that ends the Find String takes everything that is left.
        if (k == n - 1)
            return true;
        ++k;
        char c = find[k];
        if (c == '\\' && k + 1 < n && (find[k + 1] == '*' || find[k + 1] == '?')) {
            ++k;
            c = find[k];
        }
        while (t < limit && !Agrees(*t, c, bMatchCase))
            ++t;
        if (t == limit)
            return false;
        ++t;
        ++k;
    }
    return k == n;
}

// Whether the byte at t continues a valid UTF-8 sequence that begins before
// it, in the text [start, end).
bool ContinuesACharacter(const char* start, const char* end, const char* t) {
    for (const char* q = t; q > start && t - q < 3;) {
        --q;
        const std::size_t n =
            Utf8SequenceLength(std::string_view(q, static_cast<std::size_t>(end - q)));
        if (n > 0)
            return q + n > t;
    }
    return false;
}

} // namespace

bool ReferenceMatchWildCards(reference::CListingSink& sink, const SMatchInput& input) {
    const std::string_view find = input.strFind;
    const std::size_t nFindLineFeeds = reference::CountFindLineFeeds(find);
    const bool bLastByteLineFeed = find.back() == '\n';
    const bool bAnyFirstByte = find[0] == '?' || find[0] == '*';

    const char* const end = input.pEnd;
    reference::SScanState state;
    state.p = input.pStart;
    state.lineStart = input.pStart;
    const char*& p = state.p;

    while (p < end) {
        // 1. abort or stop
        if (sink.ShouldStop())
            break;
        // 2. a line feed at the start of a scan step is stepped over
        if (*p == '\n') {
            state.CountLineFeed(p);
            ++p;
            // A candidate at the end never hits.
            if (p == end)
                break;
        }
        // 3. candidate test: a leading wild card takes a whole character
        if ((!bAnyFirstByte && !Agrees(*p, find[0], input.bMatchCase)) ||
            (bAnyFirstByte && ContinuesACharacter(input.pStart, end, p))) {
            if (*p == '\n')
                state.CountLineFeed(p);
            ++p;
            continue;
        }
        // 4. line end and limit
        const char* lineEnd =
            reference::CandidateLineEnd(p, end, nFindLineFeeds, bLastByteLineFeed);
        // 5. comparison
        if (!CompareRest(find, input.bMatchCase, p, lineEnd)) {
            // A line feed tried and failed is still a line passed.
            if (*p == '\n')
                state.CountLineFeed(p);
            ++p;
            continue;
        }
        // 6. list the hit and move on
        reference::ListHitAndMoveOn(sink, input, state, lineEnd);
    }
    reference::FinishFile(sink, state);
    return true;
}
