/*
 * Turns the typed Find String into the bytes the matchers compare, translating backslash escapes
 * and, for regular expressions, a leading caret and each dollar sign.
 */
#include "match/FindStringPrep.h"

namespace {

// Maps an escape letter to its control byte; 0 means the letter is no escape, so the backslash is
// kept as typed.
char EscapeByte(char letter) {
    switch (letter) {
    case 'a':
        return 7;
    case 'b':
        return 8;
    case 'f':
        return 12;
    case 'n':
        return 10;
    case 'r':
        return 13;
    case 't':
        return 9;
    case 'v':
        return 11;
    default:
        return 0;
    }
}

} // namespace

SPreparedFindString PrepareFindString(std::string_view strFindString, bool bRegExp, bool bUnixFile,
                                      bool bWholeWord) {
    SPreparedFindString out;
    std::size_t i = 0;
    // Only a caret in first place is taken as the anchor; it is left out of the bytes and kept as
    // a flag instead.
    if (bRegExp && !strFindString.empty() && strFindString[0] == '^') {
        out.bAnchorLineStart = true;
        i = 1;
    }
    std::string converted;
    converted.reserve(strFindString.size() + 2);
    for (; i < strFindString.size(); ++i) {
        const char c = strFindString[i];
        if (c == '\\') {
            // The typed character before decides, so "\\n" stays two backslashes and n.
            const bool bAfterBackslash = i > 0 && strFindString[i - 1] == '\\';
            if (!bAfterBackslash && i + 1 < strFindString.size()) {
                // With an unknown letter such as "\q", the backslash and the letter are both kept.
                if (char esc = EscapeByte(strFindString[i + 1]); esc != 0) {
                    converted += esc;
                    ++i;
                    continue;
                }
            }
            converted += c;
        } else if (c == '$' && bRegExp) {
            converted += bUnixFile ? "\n" : "\r\n";
        } else {
            converted += c;
        }
    }
    out.bEndsWithLineEnd = !converted.empty() && converted.back() == '\n';
    out.strBytes = bWholeWord ? " " + converted + " " : std::move(converted);
    return out;
}
