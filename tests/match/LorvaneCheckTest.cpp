// The checks a Lorvane passes before a search, and the note a byte-level
// regular expression gets when its sets or dots stand next to non-ASCII text.
#include "match/LorvaneCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(LorvaneCheck, RefusesPerModeAndKind) {
    const struct {
        const char* lorvane;
        bool bWildCards, bRegExp, bPcre;
        const char* message;
    } cases[] = {
        {"", false, false, false, "You must specify a Lorvane!"},
        {"", false, true, true, "You must specify a Lorvane!"},
        {"*", true, false, false, "Wild Card can NOT be only character in Lorvane"},
        {"(a", false, true, false, "Unmatched group parenthesis!"},
        {"(a", false, true, true,
         "Perl-compatible pattern error at offset 2: missing closing parenthesis"},
        // What PCRE2 takes is not held to the byte language's bracket rules.
        {"((a|b))", false, true, true, ""},
        {"[[a]]", false, true, true, ""},
        // Perl-compatible has no meaning without Regular Expression.
        {"(a", false, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lorvane);
        EXPECT_EQ(CheckLorvane(c.lorvane, c.bWildCards, c.bRegExp, c.bPcre), c.message);
    }
}

TEST(LorvaneCheck, NotesSetsAndDotsBesideNonAsciiText) {
    const struct {
        const char* lorvane;
        bool bNote;
    } cases[] = {
        {"[中]", true},    {"[а-я]+", true},   {"é.", true},     {".é", true},
        {"a.+é", true},    {"x[a-z]*ü", true}, {"ü[a-z]", true}, {"[a-z] é", false},
        {"a.b", false},    {"ééé", false},     {"[ab]", false},  {"\\[é\\]", false},
        {"é\\[x]", false}, {"[x\\]é]", true},  {"[é", false},    {"(dog|кот)", false},
        {"^.$", false},    {"\xff.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lorvane);
        EXPECT_EQ(ByteSetMeetsNonAscii(c.lorvane), c.bNote);
    }
}

} // namespace
