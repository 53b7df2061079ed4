/*
 * Tests BytesAgree, which folds case only for ASCII letters and only when case is not matched.
 * Also tests ExpandTabs, which appends text to an output string, turns each tab into a fixed run
 * of nExpandTab spaces, stops at the first NUL and cuts the whole output, prefix included, at
 * nMaxLength bytes.
 */
#include "match/ByteHelpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

TEST(BytesAgree, FoldsLettersOnlyWithoutMatchCase) {
    EXPECT_TRUE(BytesAgree('A', 'a', false));
    EXPECT_TRUE(BytesAgree('a', 'A', false));
    EXPECT_FALSE(BytesAgree('A', 'a', true));
    // '@' and '`', like '[' and '{' below, differ only in bit 0x20 but are not letters, so they
    // never agree.
    EXPECT_FALSE(BytesAgree('@', '`', false));
    EXPECT_FALSE(BytesAgree('[', '{', false));
    // Bytes above 127 that differ only in bit 0x20 are not folded either.
    EXPECT_FALSE(BytesAgree(0xC9, 0xE9, false));
    EXPECT_TRUE(BytesAgree(0xE9, 0xE9, true));
}

struct SExpandCase {
    const char* name;
    // nMaxLength counts these bytes too. In "CutAtMaxLength" the prefix "12" leaves room for only
    // three more bytes, giving "12abc".
    std::string prefix; // what the output already holds
    std::string text;
    int nExpandTab;
    std::size_t nMaxLength;
    std::string expected;
};

TEST(ExpandTabs, ExpandsEveryCase) {
    const SExpandCase cases[] = {
        {"NoTab", "", "abc", 4, 2047, "abc"},
        {"EmptyText", "pre", "", 4, 2047, "pre"},
        {"TabsAreFixedRunsNotStops", "", "a\tbc\t\td", 4, 2047, "a    bc        d"},
        {"TabCountOfThree", "", "\tx", 3, 2047, "   x"},
        {"TabCountOfOne", "", "\t\t", 1, 2047, "  "},
        {"AppendsAfterWhatIsThere", "00001  ", "\tx", 2, 2047, "00001    x"},
        {"EndsAtTheFirstNul", "", "ab\0\tcd"s, 4, 2047, "ab"},
        {"NulFirstGivesNothing", "", "\0abc"s, 4, 2047, ""},
        {"CutAtMaxLength", "12", "abcdef", 4, 5, "12abc"},
        {"CutInsideATab", "", "ab\tc", 4, 4, "ab  "},
        {"CutRightAfterATab", "", "ab\tc", 4, 6, "ab    "},
        {"FullBeforeAnything", "12345", "abc", 4, 5, "12345"},
        {"CarriageReturnKept", "", "a\rb", 4, 2047, "a\rb"},
    };
    for (const SExpandCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = c.prefix;
        ExpandTabs(c.text, c.nExpandTab, out, c.nMaxLength);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(ExpandTabs, LongLineIsCutTo2047Bytes) {
    std::string out = "00001  ";
    // The 7-byte prefix leaves 2040 bytes for the 8000 spaces the tabs would give.
    ExpandTabs(std::string(1000, '\t'), 8, out, 2047);
    EXPECT_EQ(out, "00001  " + std::string(2040, ' '));
}

} // namespace
