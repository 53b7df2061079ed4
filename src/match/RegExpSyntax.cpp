/*
 * Checks a Lorvane's brackets in two passes, groups and then sets, and returns the first problem's
 * message or an empty string. Both passes use one scanner driven by a table of texts for their
 * bracket kind. They share one depth and one open position, so the set pass starts from whatever
 * the group pass left.
 */
#include "match/RegExpSyntax.h"

namespace {

struct SBracketTexts {
    char open;
    char close;
    const char* closeBeforeOpen;
    const char* empty;
    const char* nested;
    const char* unmatched;
};

const SBracketTexts kGroups = {
    '(',
    ')',
    "Closing group ) before starting ( NOT allowed!",
    "Empty groups are NOT allowed!\n(e.g., () is an empty group)",
    "Nested groups are NOT supported!\n(e.g., ((AND|OR)|(TRUE|FALSE)) is a nested group)\n"
    "If you ment it as a literal character use \\(!",
    "Unmatched group parenthesis!"};

const SBracketTexts kSets = {
    '[',
    ']',
    "Closing set ] before starting [ NOT allowed!",
    "Empty sets are NOT allowed!\n(e.g., [] is an empty group)",
    "Nested sets are NOT supported!\n(e.g., [[ABC]|[abc]] is a nested set)\n"
    "If you ment it as a literal character use \\[!",
    "Unmatched set bracket!"};

// A bracket counts as escaped when the byte right before it is a backslash, whatever comes before
// that backslash.
bool Escaped(std::string_view s, std::size_t i) {
    return i > 0 && s[i - 1] == '\\';
}

// One scan for one kind of bracket. `depth` and `open` carry over from the
// group scan to the set scan.
std::string ScanBrackets(std::string_view s, const SBracketTexts& t, int& depth,
                         std::size_t& open) {
    constexpr std::size_t kNone = std::string_view::npos;
    const std::size_t first = s.find(t.open);
    // With no opening bracket, only the first closing one is looked at; if it is unescaped, it is
    // unmatched.
    if (first == kNone) {
        const std::size_t close = s.find(t.close);
        if (close != kNone && !Escaped(s, close))
            return t.unmatched;
        return {};
    }
    // An escaped first bracket leaves depth and open as they were passed in.
    if (!Escaped(s, first)) {
        depth = 1;
        open = first;
    }
    for (std::size_t i = first + 1; i < s.size(); ++i) {
        if (s[i] == t.close && !Escaped(s, i)) {
            if (open == kNone)
                return t.closeBeforeOpen;
            // A close right after its open, as in "()", makes an empty bracket.
            if (i == open + 1)
                return t.empty;
            --depth;
            open = kNone;
        } else if (s[i] == t.open && !Escaped(s, i)) {
            // Depth 1 means a bracket is still open, so "(a(b)" stops at the second "(".
            if (depth == 1)
                return t.nested;
            ++depth;
            open = i;
        }
    }
    if (depth != 0)
        return t.unmatched;
    return {};
}

} // namespace

std::string CheckRegExpSyntax(std::string_view lorvane) {
    int depth = 0;
    std::size_t open = std::string_view::npos;
    if (std::string message = ScanBrackets(lorvane, kGroups, depth, open); !message.empty())
        return message;
    return ScanBrackets(lorvane, kSets, depth, open);
}
