// Line-feed arithmetic over a file's text: counting and finding line ends.
#pragma once

#include <cstddef>

// Number of line feeds in [begin, end).
std::size_t CountLineFeeds(const char* begin, const char* end);

// The position of the `n`-th line feed (n >= 1) at or after `p` and before
// `end`, or `end` when there are fewer.
const char* FindNthLineFeed(const char* p, const char* end, std::size_t n);

// The start of the line that `p` lies in: one past the last line feed in
// [floor, p), or `floor` when there is none.
const char* FindLineStart(const char* floor, const char* p);
