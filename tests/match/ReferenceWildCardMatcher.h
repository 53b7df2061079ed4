// A wild-card matcher that walks the text one byte at a time, step by step,
// with nothing fast in it. The tests hold MatchWildCards against it.
#pragma once

#include "ReferenceListing.h"

// Scans `input` for its wild-card Find String ("?" any one character, a
// valid UTF-8 sequence or else one byte; "*" first any one character, last
// everything to the end, elsewhere a run up to the byte after it, "\*" and
// "\?" after a "*" standing for themselves) exactly as the wild-card scan is
// laid out: step over a line feed at the start of a scan step, try the byte
// as a candidate (not one inside a character when the Find String begins
// with a wild card), fix the candidate's line end, compare up
// to and including it, list a hit and move on past its last line; the blank
// line or "No match Found!" at the end, also after a stop. Reports no
// progress. Always returns true.
bool ReferenceMatchWildCards(reference::CListingSink& sink, const SMatchInput& input);
