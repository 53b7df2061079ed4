// The listing-line recogniser on any line, and on the lines a run writes for
// any name: a file line and a failure line give back the very path they were
// written for, a hit line opens that file at its number, and no shown name
// holds a byte that could end its line.
//
// Input: a flags byte, a line number (4 bytes), then NUL-separated pieces:
// a line to recognise, a path (a "/" is put in front when it has none), a
// hit line's text; the last byte picks one of the run's failure reasons.
#include "FuzzInput.h"
#include "search/ListingLine.h"
#include "search/ListingText.h"

#include <cstdio>
#include <iterator>

namespace {

void CheckAnyLine(std::string_view text) {
    const SListingLine line = RecogniseListingLine(text);
    const auto inside = [&](std::string_view part) {
        return part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size();
    };
    switch (line.eKind) {
    case EListingLineKind::Hit: {
        std::size_t digits = 0;
        unsigned long long value = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
            value = value * 10 + static_cast<unsigned>(text[digits++] - '0');
        if (digits < 5 || text.substr(digits, 2) != "  " || value != line.nLine)
            Finding("not a hit line: \"" + Shown(text) + "\"");
        break;
    }
    case EListingLineKind::File:
        if (!text.starts_with("     File --- ") || !inside(line.strShownPath))
            Finding("not a file line: \"" + Shown(text) + "\"");
        break;
    case EListingLineKind::Failure:
        if (text.find(") --- ") == std::string_view::npos || !inside(line.strShownPath))
            Finding("not a failure line: \"" + Shown(text) + "\"");
        break;
    case EListingLineKind::Other:
        break;
    }
}

void CheckShownName(const std::string& path, const std::string& shown) {
    for (unsigned char c : shown) {
        if ((c < 32 && c != '\t') || c == 127)
            Finding("shown name \"" + Shown(shown) + "\" holds a control byte");
    }
    if (UnescapeName(shown) != path)
        Finding("\"" + Shown(path) + "\" shown as \"" + Shown(shown) + "\" does not map back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFuzzInput in(data, size);
    in.Byte();
    unsigned nLine = 0;
    for (int i = 0; i < 4; ++i)
        nLine = nLine << 8 | in.Byte();
    const std::string any = in.Piece(4096);
    std::string path = in.Piece(4096);
    const std::string hitText = in.Piece(2048);
    const char* const kReasons[] = {"Couldn't Search file",
                                    "Couldn't Open this file",
                                    "File to large, 22500000 bytes max size !",
                                    "Failed to allocate enough memory to read file!",
                                    "Failed to read this file!",
                                    "Is NOT a text file!",
                                    "No match Found!",
                                    "Couldn't Search this directory: Permission denied"};
    const std::string reason = kReasons[in.Byte() % std::size(kReasons)];
    if (!path.starts_with('/'))
        path.insert(0, "/");

    CheckAnyLine(any);
    const std::string shown = EscapeName(path);
    CheckShownName(path, shown);
    // A failure line as the run numbers it.
    const std::string failure = "     7) --- " + shown + " ... " + reason;
    CheckAnyLine(failure);
    const SListingLine line = RecogniseListingLine(failure);
    if (line.eKind != EListingLineKind::Failure || UnescapeName(line.strShownPath) != path)
        Finding("failure line \"" + Shown(failure) + "\" not recognised for its path");
    // A file line and one hit under it, below a header of two lines: the hit
    // opens the file at its number whatever the hit's text.
    char number[16];
    std::snprintf(number, sizeof number, "%05u  ", nLine);
    // The store is kept from input to input and emptied now and then: a new
    // store's first block costs more than the whole check.
    static CLineStore store;
    if (store.Count() > 4000)
        store.Clear();
    const std::size_t base = store.Count();
    store.Append("header");
    store.Append(" ");
    store.Append("     File --- " + shown);
    store.Append(number + hitText);
    const std::string hitLine(store.Line(base + 3));
    CheckAnyLine(hitLine);
    const auto fileTarget = FindHitTarget(store, base + 2, base + 2);
    const auto hitTarget = FindHitTarget(store, base + 3, base + 2);
    const SHitTarget expected{path, nLine};
    if (!fileTarget || *fileTarget != SHitTarget{path, 1})
        Finding("file line of \"" + Shown(path) + "\" does not open it");
    if (!hitTarget || *hitTarget != expected)
        Finding("hit line \"" + Shown(hitLine) + "\" under \"" + Shown(path) +
                "\" does not open it at " + std::to_string(nLine));
    if (FindHitTarget(store, base + 1, base + 2) || FindHitTarget(store, base + 4, base + 2))
        Finding("a header line or a line past the store opens something");
    return 0;
}
