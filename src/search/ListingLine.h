// What a listing line leads to when the user opens it: the kinds of line
// (hit, file, failure), the path a line names and the line number in that
// file. Lines are recognised in this order, so a hit whose own text holds
// ") --- " still opens its file at its line:
//   hit line      at least five decimal digits, then two blanks ("%05u  %s")
//   file line     "     File --- " and the path
//   failure line  ") --- " somewhere, the path after it up to " ... reason"
// Paths appear as listing lines show names (escaped; see ListingText.h).
#pragma once

#include "search/LineStore.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The marks that make a line a file or failure line; ListingWriter writes
// them, RecogniseListingLine reads them.
inline constexpr std::string_view kFileLinePrefix = "     File --- ";
inline constexpr std::string_view kFailureMark = ") --- ";
inline constexpr std::string_view kReasonMark = " ... ";

enum class EListingLineKind { Hit, File, Failure, Other };

struct SListingLine {
    EListingLineKind eKind = EListingLineKind::Other;
    std::string_view strShownPath; // File, Failure: the path as shown
    unsigned nLine = 0;            // Hit: its line number; File, Failure: 1
};

// The kind of `text` and what it names by itself.
SListingLine RecogniseListingLine(std::string_view text);

struct SHitTarget {
    std::string strPath; // the file's real name
    unsigned nLine = 1;
    bool operator==(const SHitTarget&) const = default;
};

// The file and line that store line `nIndex` opens: a hit line's file is
// the nearest file line above it (it may lie in an earlier Display Frame),
// not above line `nHeaderLines`. Nothing for a header line, a line of no
// kind, a hit without a file line, or a path that does not begin with "/"
// (a foreign or hand-edited listing: no relative path is ever opened).
std::optional<SHitTarget> FindHitTarget(const CLineStore& store, std::size_t nIndex,
                                        std::size_t nHeaderLines);
