// The wild-card matcher: "?" is any one character (a valid UTF-8 sequence,
// else one byte), "*" a run of bytes up to the next byte that agrees with the
// one after it (no backtracking); a Find String that begins with a wild card
// is never tried inside a character.
#pragma once

#include "match/MatchSink.h"

// Scans one file's text like MatchPlain, recognising hits by the wild-card
// rules. Pumps events through the sink's progress reports. Returns true.
bool MatchWildCards(IMatchSink& sink, const SMatchInput& input);

// Whether the wild-card Find String `find` matches at `p`, comparing up to
// and including `limit` (the candidate's line end). Exposed for tests.
bool WildCardsHitAt(std::string_view find, bool bMatchCase, const char* p, const char* limit);
