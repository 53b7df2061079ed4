// Turning the Lorvane as typed into the prepared Find String the matchers use.
#pragma once

#include <string>
#include <string_view>

struct SPreparedFindString {
    std::string strBytes;          // the prepared Find String
    bool bAnchorLineStart = false; // a regular expression that began with "^"
    bool bEndsWithLineEnd = false; // ends with a line feed (before whole-word spaces)
};

// Processes escape sequences (\a \b \f \n \r \t \v; a backslash after a typed
// backslash stays a backslash), a leading "^" and every "$" of a regular
// expression ("$" is CR LF, or LF alone for Unix files), and wraps the result
// in one space on each side for whole-word matching. Never fails; the result
// may be empty. Does not pump events.
SPreparedFindString PrepareFindString(std::string_view strFindString, bool bRegExp, bool bUnixFile,
                                      bool bWholeWord);
