// A plain matcher that walks the text one byte at a time, rule by rule, with
// nothing fast in it. The tests hold MatchPlain against it.
#pragma once

#include "ReferenceListing.h"

// Scans `input` for its Find String exactly as the plain scan is laid out:
// step over a line feed, try the byte as a candidate, fix the candidate's line
// end and limit, compare the rest, list a hit and move on past its last line;
// the blank line or "No match Found!" at the end, also after a stop.
// `bEndsWithLineEnd` is the flag preparation sets (the Find String ended with
// a line feed before any whole-word spaces were added). Reports no progress.
// Always returns true.
bool ReferenceMatchPlain(reference::CListingSink& sink, const SMatchInput& input,
                         bool bEndsWithLineEnd);
