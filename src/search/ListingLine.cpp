/*
 * Classifies listing lines by their text alone and, for a line being opened, walks back through
 * the store to find the file and line it points to. FindHitTarget uses RecogniseListingLine both
 * for the chosen line and for each line it passes above a hit.
 */
#include "search/ListingLine.h"

#include "search/ListingText.h"

#include <limits>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number of a hit line, or nothing when `text` is not one.
std::optional<unsigned> HitLineNumber(std::string_view text) {
    // Digits are summed in a wider type and checked at each step, so a number past unsigned's
    // range is refused instead of wrapping. For example, "00042  foo" gives 42, while "1234  x"
    // has only four digits and is not a hit.
    std::size_t n = 0;
    unsigned long long value = 0;
    while (n < text.size() && IsDigit(text[n])) {
        value = value * 10 + static_cast<unsigned>(text[n] - '0');
        if (value > std::numeric_limits<unsigned>::max())
            return std::nullopt;
        ++n;
    }
    if (n < 5 || text.substr(n, 2) != "  ")
        return std::nullopt;
    return static_cast<unsigned>(value);
}

} // namespace

SListingLine RecogniseListingLine(std::string_view text) {
    if (const auto number = HitLineNumber(text))
        return {EListingLineKind::Hit, {}, *number};
    if (text.starts_with(kFileLinePrefix))
        return {EListingLineKind::File, text.substr(kFileLinePrefix.size()), 1};
    // find takes the first mark, so text after it that repeats the mark stays in the path. For
    // example, "     3) --- /a ... b ... No match Found!" yields "/a ... b".
    const std::size_t mark = text.find(kFailureMark);
    if (mark != std::string_view::npos) {
        std::string_view path = text.substr(mark + kFailureMark.size());
        // The reason follows the last " ... ": no reason holds one, a name may.
        const std::size_t reason = path.rfind(kReasonMark);
        if (reason != std::string_view::npos)
            path = path.substr(0, reason);
        return {EListingLineKind::Failure, path, 1};
    }
    return {};
}

std::optional<SHitTarget> FindHitTarget(const CLineStore& store, std::size_t nIndex,
                                        std::size_t nHeaderLines) {
    if (nIndex < nHeaderLines || nIndex >= store.Count())
        return std::nullopt;
    SListingLine line = RecogniseListingLine(store.Line(nIndex));
    if (line.eKind == EListingLineKind::Other)
        return std::nullopt;
    const unsigned nLine = line.nLine;
    if (line.eKind == EListingLineKind::Hit) {
        std::size_t k = nIndex;
        // The bound is checked before stepping up, so the walk never reads a header line. A hit
        // with no file line below the header yields nothing.
        do {
            if (k == nHeaderLines)
                return std::nullopt;
            line = RecogniseListingLine(store.Line(--k));
        } while (line.eKind != EListingLineKind::File);
    }
    // A file line's own line number is 1, so opening it lands at the top of the file.
    std::string path = UnescapeName(line.strShownPath);
    if (!path.starts_with('/'))
        return std::nullopt;
    return SHitTarget{std::move(path), nLine};
}
