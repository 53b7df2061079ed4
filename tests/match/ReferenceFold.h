// Unicode simple case folding written out plainly: the text decoded code
// point by code point with ICU, each code point folded by ICU, a byte that
// does not begin a valid UTF-8 sequence a unit of its own that folds to
// itself. The case-folding tests and the fold fuzz target hold the folded
// scan against it.
#pragma once

#include <set>
#include <string>
#include <string_view>

// `text` folded unit by unit, as UTF-8 again (an invalid byte as it
// stands).
std::string ReferenceFold(std::string_view text);

// The numbers of the lines of `text` that hold `find` once both are folded,
// compared unit by unit (`find` holds no line feed).
std::set<unsigned> ReferenceFoldedLines(std::string_view text, std::string_view find);
