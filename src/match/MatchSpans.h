// Every match in a piece of text, by the same matchers and options as a
// run: the outputs that show where a line matched (the JSON submatches, the
// colours on a terminal) find the matches after a hit's first one here.
#pragma once

#include "match/PcrePattern.h"
#include "match/RegularExp.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class EMatchKind { Plain, WildCards, RegExp, Pcre };

// What the run matched with: its prepared Find String and options.
struct SMatchSetup {
    EMatchKind eKind = EMatchKind::Plain;
    std::string_view strFind; // the prepared Find String (unused for RegExp and Pcre)
    bool bMatchCase = false;
    const CRegExpList* pRegExpList = nullptr; // RegExp: the compiled pattern
    bool bAnchorLineStart = false;            // RegExp: it began with "^"
    const CPcrePattern* pPcre = nullptr;      // Pcre: the compiled pattern
};

struct SMatchSpan {
    std::size_t nStart = 0;
    std::size_t nEnd = 0; // one past the last matched byte
};

// Appends to `spans` the matches in `text` that begin at or after `nFrom`,
// in order and without overlap, as a scan of that text would find them one
// after the other (a pattern anchored at a line's start matches only there).
// A match may run past the end of a line but not past the end of `text`.
// A Perl-compatible pattern finds every match in `text` in turn (what lies
// before nFrom is seen by its look-behinds), an empty match included, and
// stops at a limit. Allocates a copy of the text it searches (except for a
// Perl-compatible pattern); pumps nothing.
void AppendMatchSpans(std::string_view text, std::size_t nFrom, const SMatchSetup& setup,
                      std::vector<SMatchSpan>& spans);
