// Case-insensitive plain and wild-card searches under Unicode simple case
// folding, held against the reference fold: the text and the prepared Find
// String are folded unit by unit with ICU and the plain reference matchers
// search the folded text with Match Case on; the lines they list, taken from
// the text as it stands, must be the scan's transcript. A plain Find String
// without a line feed must be listed on the lines that hold it folded, and
// the filter that skips a file before its scan must never skip one that
// holds it. A Find String that is not valid UTF-8 is matched as bytes, ASCII
// letters folded (the byte references with Match Case off).
//
// Input: a flags byte (bit 0 wild cards; bit 1 whole word, plain only; bits
// 2-4 stop after that many stored lines, 0 never), the Lorvane up to a NUL
// byte (at most 12 bytes), then the text (at most 400 bytes). Every byte of
// the Lorvane and the text stands for one piece of the alphabet below, so
// the letters whose folds differ in length or meet another script's are
// reached at once.
#include "FuzzInput.h"
#include "ReferenceFold.h"
#include "ReferencePlainMatcher.h"
#include "ReferenceWildCardMatcher.h"
#include "ScanText.h"
#include "TranscriptSink.h"
#include "match/CaseFold.h"
#include "match/FindStringPrep.h"
#include "match/FoldedMatch.h"
#include "platform/Utf8.h"

#include <iterator>
#include <limits>
#include <set>

namespace {

const char* const kAlphabet[] = {
    "a",
    "b",
    "k",
    "K",
    "s",
    "S",
    "x",
    "i",
    "I",
    "ss",
    "\xe2\x84\xaa",     // KELVIN SIGN, folds to "k"
    "\xc5\xbf",         // LATIN SMALL LETTER LONG S, folds to "s"
    "\xc3\x9f",         // sharp s
    "\xe1\xba\x9e",     // capital sharp s, folds to the sharp s
    "\xcf\x83",         // sigma
    "\xcf\x82",         // final sigma, folds to sigma
    "\xce\xa3",         // capital sigma
    "\xc4\xb0",         // capital I with dot above, no simple fold
    "\xc4\xb1",         // dotless i
    "\xd0\xb4",         // Cyrillic de
    "\xd0\x94",         // Cyrillic capital de
    "\xc3\xa9",         // e acute
    "\xc3\x89",         // capital E acute
    "\xc7\x85",         // capital D with small z caron (title case)
    "\xe2\x84\xa6",     // OHM SIGN, folds to omega
    "\xcf\x89",         // omega
    "\xf0\x90\x90\x80", // a capital letter outside the Basic Multilingual Plane
    "\xf0\x90\x90\xa8", // and its small letter
    "\x80",             // a stray continuation byte
    "\xff",             // a byte no UTF-8 holds
    "\xe2\x84",         // the Kelvin sign cut short
    "\xaa",             // its last byte
    " ",
    "\t",
    "\n",
    "\r",
    "?",
    "*",
    "\\",
};

// The bytes of `in` mapped to the alphabet.
std::string Spelled(const std::string& in) {
    std::string out;
    for (const unsigned char b : in)
        out += kAlphabet[b % std::size(kAlphabet)];
    return out;
}

struct SOptions {
    bool bWildCards = false;
    bool bWholeWord = false;
    std::size_t nStopAfter = 0;
};

// The lines of `text` without their line feeds (a CR before one, or at the
// very end, not part of its line).
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos)
            return lines;
        text.remove_prefix(lf + 1);
    }
}

bool IsListingLine(const std::string& line) {
    return !line.empty() && line[0] >= '0' && line[0] <= '9';
}

// The reference's transcript of the folded text with each listed line as
// the text has it (a line feed folds to itself and nothing else to one, so
// the lines keep their numbers).
std::vector<std::string> Unfolded(const std::vector<std::string>& folded, std::string_view text) {
    const std::vector<std::string_view> lines = LinesOf(text);
    std::vector<std::string> out;
    for (const std::string& line : folded) {
        if (!IsListingLine(line)) {
            out.push_back(line);
            continue;
        }
        const unsigned nLine = static_cast<unsigned>(std::stoul(line));
        if (nLine == 0 || nLine > lines.size())
            Finding("the reference listed line " + std::to_string(nLine));
        out.push_back(reference::FormatLine(nLine, lines[nLine - 1], 4));
    }
    return out;
}

// What the reference lists for `find` (prepared) in `text`.
std::vector<std::string> ReferenceTranscript(const std::string& text,
                                             const SPreparedFindString& prepared,
                                             const SOptions& o) {
    CTranscriptSink sink(o.nStopAfter, 4);
    if (!IsValidUtf8(prepared.strBytes)) {
        const CScanText buffer(text);
        const SMatchInput input = buffer.Input(prepared.strBytes, false);
        if (o.bWildCards)
            ReferenceMatchWildCards(sink, input);
        else
            ReferenceMatchPlain(sink, input, prepared.bEndsWithLineEnd);
        return sink.m_arrLines;
    }
    const std::string foldedFind = ReferenceFold(prepared.strBytes);
    const CScanText folded(ReferenceFold(text));
    const SMatchInput input = folded.Input(foldedFind, true);
    if (o.bWildCards)
        ReferenceMatchWildCards(sink, input);
    else
        ReferenceMatchPlain(sink, input, prepared.bEndsWithLineEnd);
    return Unfolded(sink.m_arrLines, text);
}

std::set<unsigned> ListedNumbers(const std::vector<std::string>& transcript) {
    std::set<unsigned> numbers;
    for (const std::string& line : transcript) {
        if (IsListingLine(line))
            numbers.insert(static_cast<unsigned>(std::stoul(line)));
    }
    return numbers;
}

[[noreturn]] void Differ(const std::string& what, const std::string& find, const std::string& text,
                         const SOptions& o, const std::string& details) {
    Finding(what + "\nFind String \"" + Shown(find) + "\" wild cards " +
            std::to_string(o.bWildCards) + " whole word " + std::to_string(o.bWholeWord) +
            "\ntext \"" + Shown(text) + "\"\n" + details);
}

// The filter a plain search runs before the scan must not skip a text that
// holds the Find String; for an ASCII Find String in a text without the
// characters that fold to ASCII it answers exactly.
void CheckMayOccur(const std::string& find, const std::string& text, bool bListed,
                   const SOptions& o) {
    const bool bMay = FoldedFindMayOccur(find, text.data(), text.data() + text.size());
    const bool bValid = IsValidUtf8(find);
    const bool bOccurs =
        bValid && ReferenceFold(text).find(ReferenceFold(find)) != std::string::npos;
    if (!bMay && (bListed || bOccurs))
        Differ("the filter skips a text that holds the Find String", find, text, o, "");
    if (!bValid || !IsAsciiText(find))
        return;
    for (const auto& [utf8, letter] : NonAsciiFoldingToAscii()) {
        if (text.find(utf8) != std::string::npos)
            return;
    }
    if (bMay != bOccurs)
        Differ("the filter is not exact for an ASCII Find String", find, text, o, "");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFuzzInput in(data, size);
    SOptions o;
    const std::uint8_t flags = in.Byte();
    o.bWildCards = (flags & 1) != 0;
    o.bWholeWord = (flags & 2) != 0 && !o.bWildCards;
    o.nStopAfter =
        ((flags >> 2) & 7) == 0 ? std::numeric_limits<std::size_t>::max() : (flags >> 2) & 7;
    const std::string typed = Spelled(in.Piece(12));
    const std::string text = Spelled(in.Rest(400));
    if (typed.empty())
        return 0; // a run refuses an empty Lorvane
    const SPreparedFindString prepared = PrepareFindString(typed, false, false, o.bWholeWord);
    const CScanText buffer(text);
    const SMatchInput input = buffer.Input(prepared.strBytes, false);
    CFoldBuffer scratch;
    CTranscriptSink scan(o.nStopAfter, 4);
    if (prepared.strBytes.empty()) {
        // The run lists "No match Found!" for a plain one without a matcher
        // and hands a wild-card one to the matcher, which must cope.
        if (o.bWildCards)
            MatchPlainOrWildCards(scan, input, true, scratch);
        return 0;
    }
    MatchPlainOrWildCards(scan, input, o.bWildCards, scratch);
    const std::vector<std::string> expected = ReferenceTranscript(text, prepared, o);
    if (scan.m_arrLines != expected)
        Differ("the scan differs from the reference fold", prepared.strBytes, text, o,
               "scan:\n" + Shown(scan.m_arrLines) + "reference:\n" + Shown(expected));
    if (o.bWildCards)
        return 0;
    const std::set<unsigned> listed = ListedNumbers(scan.m_arrLines);
    if (o.nStopAfter == std::numeric_limits<std::size_t>::max() &&
        prepared.strBytes.find('\n') == std::string::npos && IsValidUtf8(prepared.strBytes) &&
        listed != ReferenceFoldedLines(text, prepared.strBytes))
        Differ("the scan's lines are not those that hold the Find String folded", prepared.strBytes,
               text, o, "scan:\n" + Shown(scan.m_arrLines));
    CheckMayOccur(prepared.strBytes, text, !listed.empty(), o);
    return 0;
}
