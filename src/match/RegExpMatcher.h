// The regular-expression matcher over a compiled pattern: ordinary bytes,
// "." and element codes standing for the elements of a CRegExpList. Greedy,
// one forward pass, no backtracking.
#pragma once

#include "match/MatchSink.h"
#include "match/RegularExp.h"

// The compiled expression and what the matcher needs besides the text.
struct SRegExpPattern {
    const CRegExpList* pList = nullptr; // the elements and the compiled pattern
    bool bAnchorLineStart = false;
    // A measuring aid: when set, every step of the matcher's work (an item
    // tried, a byte walked by a run or by the search for a line end) is
    // added here while the scan runs.
    std::size_t* pnSteps = nullptr;
};

// Scans one file's text like MatchPlain, recognising hits by the compiled
// pattern of pattern.pList (which may be empty: nothing matches);
// input.strFind is not read. Time linear in the text for a given pattern.
// Pumps events through the sink's progress reports. Returns true.
bool MatchRegExp(IMatchSink& sink, const SMatchInput& input, const SRegExpPattern& pattern);
