// The scan of one file's text with a Perl-compatible regular expression: its
// hits listed, numbered and cut as the other matchers' are (one listing line
// per line a match lies on; after a hit the scan goes on at the line after
// its last line), the text searched in pieces of bounded size so the stop
// flag and progress come between them, and a pattern that reaches its match
// limits ending that file with a failure line.
#pragma once

#include "match/MatchSink.h"
#include "match/PcrePattern.h"
#include "match/ScanDriver.h"

#include <cstddef>

// The failure line's reason for a file the pattern gave up on.
inline constexpr const char* kPcreTooComplexReason = "Pattern too complex for this file";

// Scans one file's text like MatchPlain, recognising hits by `pattern`
// (input.strFind and input.bMatchCase are not read: the pattern holds its
// case rule). Matches begin in pieces of at most `nPieceBytes` bytes, ending
// after a line feed where the piece holds one; a match may run on past its
// piece. The stop flag is read before each piece and after each hit, and
// progress reported after a bounded amount of text (which pumps events).
// A pattern that reaches a limit gives the file the failure
// kPcreTooComplexReason (after its blank line when hits were listed
// already). Returns true.
bool MatchPcre(IMatchSink& sink, const SMatchInput& input, const CPcrePattern& pattern,
               std::size_t nPieceBytes = kScanBlockBytes);
