/*
 * Checks a Lorvane before a search and spots byte-language sets that sit next to non-ASCII bytes.
 * CheckLorvane returns the first refusal that applies, or an empty string when the Lorvane is
 * accepted. ByteSetMeetsNonAscii walks the pattern once, looking only at each '.' and each bracket
 * set not preceded by a backslash.
 */
#include "match/LorvaneCheck.h"

#include "match/PcrePattern.h"
#include "match/RegExpSyntax.h"

namespace {

bool IsHighByte(std::string_view s, std::size_t i) {
    return i < s.size() && static_cast<unsigned char>(s[i]) >= 0x80;
}

bool IsRepeat(char c) {
    return c == '*' || c == '+' || c == '?';
}

// Whether a non-ASCII byte stands right before `first` or right after `last`
// (past a repetition operator).
bool HighBeside(std::string_view s, std::size_t first, std::size_t last) {
    if (first > 0 && IsHighByte(s, first - 1))
        return true;
    std::size_t after = last + 1;
    // At most one repetition operator is skipped, so a high byte right after ".*" or "[a]+" still
    // counts.
    if (after < s.size() && IsRepeat(s[after]))
        ++after;
    return IsHighByte(s, after);
}

} // namespace

std::string CheckLorvane(std::string_view strLorvane, bool bWildCards, bool bRegExp, bool bPcre) {
    if (strLorvane.empty())
        return "You must specify a Lorvane!";
    if (bWildCards && (strLorvane == "?" || strLorvane == "*"))
        return "Wild Card can NOT be only character in Lorvane";
    // PCRE syntax applies only when Regular Expression is also on; the PCRE flag alone changes
    // nothing.
    if (bRegExp && bPcre)
        return CPcrePattern::CheckSyntax(strLorvane);
    if (bRegExp)
        return CheckRegExpSyntax(strLorvane);
    return {};
}

bool ByteSetMeetsNonAscii(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '.') {
            if (HighBeside(s, i, i))
                return true;
        } else if (s[i] == '[' && (i == 0 || s[i - 1] != '\\')) {
            std::size_t close = i + 1;
            // A ']' preceded by a backslash is taken as part of the set, not its end.
            while (close < s.size() && (s[close] != ']' || s[close - 1] == '\\'))
                ++close;
            if (close >= s.size())
                return false; // an unmatched bracket, which the syntax check refuses
            for (std::size_t j = i + 1; j < close; ++j) {
                if (IsHighByte(s, j))
                    return true;
            }
            if (HighBeside(s, i, close))
                return true;
            // Jumping to the closing bracket keeps the set's contents from being scanned again as
            // '.' or '['.
            i = close;
        }
    }
    return false;
}
