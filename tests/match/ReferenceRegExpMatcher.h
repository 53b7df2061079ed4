// A regular-expression matcher that walks the text one byte at a time, step
// by step, with its own plain element matching (a walk of the element list for
// every code, members looked up in the set's text). The tests hold
// MatchRegExp against it.
#pragma once

#include "ReferenceListing.h"
#include "match/RegExpMatcher.h"

// Scans `input` for the compiled pattern of pattern.pList (ordinary bytes,
// "." and its element codes; input.strFind is not read) exactly as the
// regular-expression scan is laid out: step over a line feed at the start of
// a scan step, test the first item and the line-start anchor, fix the
// candidate's line end, compare the other items while the text position is
// at or before it, list a hit and move on past its last line; the blank line
// or "No match Found!" at the end, also after a stop. An empty pattern
// matches nothing. Reports no progress. Always returns true.
bool ReferenceMatchRegExp(reference::CListingSink& sink, const SMatchInput& input,
                          const SRegExpPattern& pattern);

// What the element with code `code` of `list` takes at t (text up to `end`):
// true when it matches, `nConsumed` then 0 for one byte, a positive count of
// bytes, or -1 for none taken. A code without an element matches nothing.
bool ReferenceMatchElement(const CRegExpList& list, bool bMatchCase, const char* t, char16_t code,
                           int& nConsumed, const char* end);
