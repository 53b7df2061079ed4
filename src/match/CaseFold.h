// Unicode simple case folding of UTF-8 text: the C and S mappings of the
// Unicode CaseFolding data, as ICU gives them. A byte that does not begin a
// valid UTF-8 sequence is a unit of its own that folds to itself. Folding
// may change a character's length in bytes (U+212A KELVIN SIGN folds to
// "k", U+017F LATIN SMALL LETTER LONG S to "s").
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The simple case fold of code point `c`.
char32_t FoldCodePoint(char32_t c);

// Writes the fold of `text` at `out`, which has room for twice its bytes (a
// fold makes a character one byte longer at the most); returns the end.
char* FoldInto(std::string_view text, char* out);

// Appends the fold of `text` to `out`.
void AppendFolded(std::string_view text, std::string& out);

// Folds the unit at `p` (a valid UTF-8 sequence, else one byte; `end` is
// the text's end) into `out`, which has room for 4 bytes; returns the
// unit's length in the text and sets `nFolded` to its fold's.
std::size_t FoldUnit(const char* p, const char* end, char* out, std::size_t& nFolded);

// Where the text at `p` whose units fold to `folded` ends, or nullptr when
// the fold of the text there differs. Units begin before `limit` and end at
// or before it; `end` is the text's end (a unit's length is taken from the
// text up to it).
const char* FoldedMatchEnd(const char* p, const char* limit, const char* end,
                           std::string_view folded);

// The UTF-8 of every character whose fold is that of `c` (`c` included),
// from a table made once from the folding data.
const std::vector<std::string>& FoldVariants(char32_t c);

// The characters outside ASCII that fold to an ASCII letter, as their UTF-8
// and that letter (found in the folding data: the Kelvin sign and the long
// s).
const std::vector<std::pair<std::string, char>>& NonAsciiFoldingToAscii();

// Whether `text` holds only ASCII bytes.
bool IsAsciiText(std::string_view text);

// Whether a case-insensitive search for `find` may occur in [text, end)
// under simple case folding. Never says no where a match exists; for an
// ASCII `find` and a text without the few characters that fold to ASCII it
// is exact. Reads the text a few times at most.
bool FoldedFindMayOccur(std::string_view find, const char* text, const char* end);

// Whether a case-insensitive search for `find` in [text, end) needs the
// folded text: `find` is valid UTF-8 and holds a character outside ASCII,
// or an ASCII letter that a character in the text folds to.
bool NeedsFoldedText(std::string_view find, const char* text, const char* end);
