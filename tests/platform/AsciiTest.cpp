#include "platform/Ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The bytes next to the letters ("@" "[" "`" "{"), a letter at each end of
// both ranges, and bytes from 128 up (Latin-1 letters among them) stay apart.
TEST(Ascii, ChangesTheCaseOfAsciiLettersAlone) {
    struct SCase {
        unsigned char b, lower, upper, flipped;
    };
    const SCase cases[] = {
        {'A', 'a', 'A', 'a'},     {'Z', 'z', 'Z', 'z'},
        {'a', 'a', 'A', 'A'},     {'z', 'z', 'Z', 'Z'},
        {'@', '@', '@', '@'},     {'[', '[', '[', '['},
        {'`', '`', '`', '`'},     {'{', '{', '{', '{'},
        {'5', '5', '5', '5'},     {0, 0, 0, 0},
        {0xC9, 0xC9, 0xC9, 0xC9}, {0xE9, 0xE9, 0xE9, 0xE9},
        {0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (const SCase& c : cases) {
        const char ch = static_cast<char>(c.b);
        EXPECT_EQ(static_cast<unsigned char>(AsciiLower(ch)), c.lower) << int(c.b);
        EXPECT_EQ(static_cast<unsigned char>(AsciiUpper(ch)), c.upper) << int(c.b);
        EXPECT_EQ(FlipCase(c.b), c.flipped) << int(c.b);
    }
    // A compiled pattern's element codes lie above the byte range and stay.
    EXPECT_EQ(AsciiLower(char16_t{256 + 'A'}), char16_t{256 + 'A'});
}

TEST(Ascii, ComparesFoldedThenByLength) {
    struct SCase {
        std::string a, b;
        int nOrder;
    };
    const SCase cases[] = {
        {"abc", "ABC", 0},   {"abc", "abd", -1}, {"ab", "abc", -1}, {"ABD", "abc", 1},
        {"a-b", "a/b", -1},  {"_", "a", -1}, // "_" sits between the cases: folded it comes first
        {"\xe9", "\xc9", 1}, {"", "", 0},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CompareAsciiFolded(c.a, c.b), c.nOrder) << c.a << " " << c.b;
        EXPECT_EQ(CompareAsciiFolded(c.b, c.a), -c.nOrder) << c.b << " " << c.a;
        EXPECT_EQ(EqualsAsciiFolded(c.a, c.b), c.nOrder == 0) << c.a << " " << c.b;
    }
    EXPECT_EQ(AsciiLowered("MiXeD.INI\xc9"), "mixed.ini\xc9");
    EXPECT_EQ(AsciiUppered("exe.Dll"), "EXE.DLL");
}

} // namespace
