// Reading a result file back into a document: the listing's lines, one per
// text line, within the reader's limits. A line may be as long as the
// longest listing line with its line end, so every listing the programs
// write reads back.
#pragma once

#include "platform/SearchHost.h"
#include "search/LorvaneDoc.h"

#include <cstddef>
#include <string>

inline constexpr int kMaxResultLineBytes = kMaxListingLineBytes; // a line with its line end
// A file with a NUL byte among its first this many bytes is not a listing.
inline constexpr std::size_t kResultNulCheckBytes = 64 * 1024;
inline constexpr std::size_t kResultReadPieceBytes = 1 << 20; // read at a time

// Sets how many bytes the reader takes from the file at a time (0: the
// usual kResultReadPieceBytes). Tests and the fuzz target make the pieces
// small, so that lines fall across their edges. Not while a read runs.
void SetResultReadPieceBytes(std::size_t nBytes);

enum class EReadOutcome {
    Read,       // the listing is in the store; the first frame is pending
    CannotOpen, // opening or reading failed: `reason` says why; store empty
    Refused,    // not a text file or a line too long: the message was shown
    Abandoned,  // the document began closing while it was read; store empty
};

// Reads the result file `path` into the empty store of `doc` (whose
// preferences are already loaded). A line ends at a line feed, with the
// carriage return before it removed only when there is one; a NUL byte ends
// its line's text; empty lines are not stored; a last line without a line
// end is stored like the others; lines past the store's limit are read and
// dropped without a word. Progress goes to the status panes ("Reading ->
// name", "File n %processed") every 300 stored lines, and each report pumps
// events. A refusal is shown through `host` with the stop icon:
//   "File PATH:\nis NOT a text file!\n" (no line feed, or a NUL byte in the
//   first kResultNulCheckBytes: no listing holds one), "File PATH:\n
//   contains lines longer than N characters\nwhich is this application's
//   max!\n" with N = kMaxResultLineBytes (the first line), and the same with
//   "contains" for any later line. A listing's line-limit note, which lies
//   past the limit, is kept.
EReadOutcome ReadResultFile(CLorvaneDoc& doc, const std::string& path, ISearchHost& host,
                            std::string& reason);
