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
#include <vector>

// The failure line's reason for a file the pattern gave up on.
inline constexpr const char* kPcreTooComplexReason = "Pattern too complex for this file";

// The hits a search found ahead of a file's scan (in another thread): their
// matches in the order the scan lists them, and where the scan goes on after
// them.
struct SPcreHitsAhead {
    std::vector<SPcreMatch> arrMatches;
    std::size_t nResumeAt = 0; // the end of the text when the search was complete
};

// How MatchPcre scans.
struct SPcreScanOptions {
    // Matches begin in pieces of at most this many bytes.
    std::size_t nPieceBytes = kScanBlockBytes;
    // The hits found ahead, listed first; the scan goes on after them.
    const SPcreHitsAhead* pHitsAhead = nullptr;
    // The work area of the searches, or nullptr for the pattern's own.
    CPcreWorkArea* pArea = nullptr;
};

// Scans one file's text like MatchPlain, recognising hits by `pattern`
// (input.strFind and input.bMatchCase are not read: the pattern holds its
// case rule). Matches begin in pieces of at most options.nPieceBytes bytes,
// ending after a line feed where the piece holds one; a match may run on
// past its piece. The stop flag is read before each piece and each hit, and
// progress reported after a bounded amount of text (which pumps events). A
// pattern that reaches a limit gives the file the failure
// kPcreTooComplexReason (after its blank line when hits were listed
// already). Returns true.
bool MatchPcre(IMatchSink& sink, const SMatchInput& input, const CPcrePattern& pattern,
               const SPcreScanOptions& options = {});

// What a search ahead of a file's scan found out.
enum class EPcreProbe {
    Hit,    // every hit is in `ahead`
    NoHit,  // the scan would list nothing
    Unsure, // the hits up to ahead.nResumeAt are in `ahead`: a limit was
            // reached there, the search was stopped, or it had found
            // nMaxHits hits
};

// Finds the hits MatchPcre would list in the text [text, text + nLength),
// which has two NUL bytes after it, at most `nMaxHits` of them, piece by
// piece with `area` (so in any thread that owns `area`), asking `shouldStop`
// (when set) before each piece. Pumps no events.
EPcreProbe FindPcreHitsAhead(const CPcrePattern& pattern, CPcreWorkArea& area, const char* text,
                             std::size_t nLength, SPcreHitsAhead& ahead,
                             const std::function<bool()>& shouldStop, std::size_t nMaxHits,
                             std::size_t nPieceBytes = kScanBlockBytes);
