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
#include <functional>

// The failure line's reason for a file the pattern gave up on.
inline constexpr const char* kPcreTooComplexReason = "Pattern too complex for this file";

// How MatchPcre scans.
struct SPcreScanOptions {
    // Matches begin in pieces of at most this many bytes.
    std::size_t nPieceBytes = kScanBlockBytes;
    // No hit starts before this offset (a probe found so): the scan begins
    // there, its line numbers still counted from the start.
    std::size_t nNoHitBefore = 0;
    // The work area of the searches, or nullptr for the pattern's own.
    CPcreWorkArea* pArea = nullptr;
};

// Scans one file's text like MatchPlain, recognising hits by `pattern`
// (input.strFind and input.bMatchCase are not read: the pattern holds its
// case rule). Matches begin in pieces of at most options.nPieceBytes bytes,
// ending after a line feed where the piece holds one; a match may run on
// past its piece. The stop flag is read before each piece and after each
// hit, and progress reported after a bounded amount of text (which pumps
// events). A pattern that reaches a limit gives the file the failure
// kPcreTooComplexReason (after its blank line when hits were listed
// already). Returns true.
bool MatchPcre(IMatchSink& sink, const SMatchInput& input, const CPcrePattern& pattern,
               const SPcreScanOptions& options = {});

// What a probe of a text found out before its scan.
enum class EPcreProbe {
    Hit,    // the first hit's match starts at nNoHitBefore
    NoHit,  // the scan would list nothing
    Unsure, // a limit was reached, or the probe was stopped, at nNoHitBefore
};

// Looks for the first hit MatchPcre would list in the text [text, text +
// nLength), which has two NUL bytes after it, piece by piece with `area` (so
// in any thread that owns `area`), asking `shouldStop` (when set) before
// each piece. Sets `nNoHitBefore` to where the search got without a hit
// starting before it. Pumps no events.
EPcreProbe ProbePcreHits(const CPcrePattern& pattern, CPcreWorkArea& area, const char* text,
                         std::size_t nLength, std::size_t& nNoHitBefore,
                         const std::function<bool()>& shouldStop,
                         std::size_t nPieceBytes = kScanBlockBytes);
