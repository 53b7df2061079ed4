// The plain matcher: the prepared Find String as a literal byte sequence.
#pragma once

#include "match/MatchSink.h"

// Scans one file's text for the Find String and lists every line that holds a
// hit (a line at most once; hits never overlap), then stores the blank line or
// reports "No match Found!". Line numbers count every line feed before the
// hit. Ends early when the sink says stop. Pumps events through the sink's
// progress reports (so it may re-enter). Always returns true.
bool MatchPlain(IMatchSink& sink, const SMatchInput& input);
