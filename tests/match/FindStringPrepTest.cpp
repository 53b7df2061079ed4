/*
 * Tests PrepareFindString, which turns a find string as typed into the bytes to search for, plus
 * two flags. Escapes for \a \b \f \n \r \t \v become their control bytes in both modes. Any other
 * backslash is kept. In regular-expression mode a leading "^" sets bAnchorLineStart and is
 * dropped. Each "$" becomes "\r\n", or "\n" for a Unix file. Whole word puts a space on each side.
 * bEndsWithLineEnd says whether the bytes end in a line feed, judged before those spaces are
 * added.
 */
#include "match/FindStringPrep.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SPrepCase {
    const char* typed; // the Lorvane as the user typed it
    bool bRegExp;
    bool bUnixFile;
    bool bWholeWord;
    // For "c:\temp" this is "c:" followed by a tab and "emp": \t is converted even inside a path,
    // while "\d" in "c:\dos" is kept.
    std::string expected; // the prepared bytes
    // Only the first "^" counts. In the cases, "^^" leaves one "^" in the bytes, and "a^b" keeps
    // its "^" unflagged.
    bool bAnchorLineStart;
    // True only when the bytes end in "\n". "abc\r\n " ends in a space and stays false.
    bool bEndsWithLineEnd;
};

TEST(PrepareFindString, ConvertsEveryCase) {
    // "[$]" and "\$" show that "$" becomes a line end even inside brackets or after a backslash.
    // The backslash itself stays.
    const SPrepCase cases[] = {
        {"abc", false, false, false, "abc", false, false},
        // Escapes, in every mode.
        {R"(a\tb)", false, false, false, "a\tb", false, false},
        {R"(\a\b\f\n\r\t\v)", false, false, false, "\a\b\f\n\r\t\v", false, false},
        {R"(\a\b\f\n\r\t\v)", true, false, false, "\a\b\f\n\r\t\v", false, false},
        {R"(c:\temp)", false, false, false, "c:\temp", false, false},
        {R"(c:\dos)", false, false, false, R"(c:\dos)", false, false},
        {R"(abc\r\n)", false, false, false, "abc\r\n", false, true},
        {R"(abc\r\n )", false, false, false, "abc\r\n ", false, false},
        {R"(\n\n)", false, false, false, "\n\n", false, true},
        // Not an escape: the backslash stays, the next character is converted
        // on its own.
        {R"(\N)", false, false, false, R"(\N)", false, false},
        {R"(\x)", false, false, false, R"(\x)", false, false},
        {R"(\()", false, false, false, R"(\()", false, false},
        {R"(abc\)", false, false, false, R"(abc\)", false, false},
        {R"(\)", false, false, false, R"(\)", false, false},
        {R"(\\n)", false, false, false, R"(\\n)", false, false},
        {R"(\\\n)", false, false, false, R"(\\\n)", false, false},
        {R"(\\)", false, false, false, R"(\\)", false, false},
        {R"(\q\n)", false, false, false, "\\q\n", false, true},
        {R"(\\t\t)", false, false, false, "\\\\t\t", false, false},
        // "^" and "$" of a regular expression.
        {"^abc$", true, false, false, "abc\r\n", true, true},
        {"^abc$", true, true, false, "abc\n", true, true},
        {"^abc$", false, false, false, "^abc$", false, false},
        {"^abc$", false, true, false, "^abc$", false, false},
        {"a^b", true, false, false, "a^b", false, false},
        {"^^", true, false, false, "^", true, false},
        {"^", true, false, false, "", true, false},
        {"[$]", true, false, false, "[\r\n]", false, false},
        {R"(\$)", true, false, false, "\\\r\n", false, true},
        {"a$b$", true, true, false, "a\nb\n", false, true},
        {R"(^\n)", true, false, false, "\n", true, true},
        // Whole word: a space on each side; the line-end flag is judged before.
        {"cat", false, false, true, " cat ", false, false},
        {R"(cat\n)", false, false, true, " cat\n ", false, true},
        {"cat$", true, true, true, " cat\n ", false, true},
        {R"(\r\n)", false, false, true, " \r\n ", false, true},
    };
    for (const SPrepCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.bRegExp ? " regexp" : "") +
                     (c.bUnixFile ? " unix" : "") + (c.bWholeWord ? " whole word" : ""));
        // Each field is checked on its own, so one failure names the typed string and modes
        // through the trace.
        SPreparedFindString prepared =
            PrepareFindString(c.typed, c.bRegExp, c.bUnixFile, c.bWholeWord);
        EXPECT_EQ(prepared.strBytes, c.expected);
        EXPECT_EQ(prepared.bAnchorLineStart, c.bAnchorLineStart);
        EXPECT_EQ(prepared.bEndsWithLineEnd, c.bEndsWithLineEnd);
    }
}

// 5000 typed bytes plus an escape become 5003 prepared bytes: the converted tab and two spaces.
// Nothing is cut for length.
TEST(PrepareFindString, KeepsALongFindStringWhole) {
    std::string typed(5000, 'a');
    typed += R"(\t)";
    SPreparedFindString prepared = PrepareFindString(typed, false, false, true);
    EXPECT_EQ(prepared.strBytes, " " + std::string(5000, 'a') + "\t ");
}

} // namespace
