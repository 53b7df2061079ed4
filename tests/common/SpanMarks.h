// Shows where matches lie in a text: each span put between [ and ], so a
// test compares one readable string ("a[12x] b[3x]").
#pragma once

#include "match/MatchSpans.h"

#include <string>
#include <string_view>
#include <vector>

inline std::string WithSpansMarked(std::string_view text, const std::vector<SMatchSpan>& spans) {
    std::string marked;
    std::size_t done = 0;
    for (const SMatchSpan& span : spans) {
        marked += text.substr(done, span.nStart - done);
        marked += "[" + std::string(text.substr(span.nStart, span.nEnd - span.nStart)) + "]";
        done = span.nEnd;
    }
    return marked + std::string(text.substr(done));
}
