#include "search/ListingText.h"

#include <gtest/gtest.h>

namespace {

struct SNameCase {
    std::string strName;
    std::string strShown;
};

class EscapeNameTest : public ::testing::TestWithParam<SNameCase> {};

TEST_P(EscapeNameTest, ShowsControlBytesEscapedAndMapsBack) {
    const SNameCase& c = GetParam();
    EXPECT_EQ(EscapeName(c.strName), c.strShown);
    EXPECT_EQ(UnescapeName(c.strShown), c.strName);
}

INSTANTIATE_TEST_SUITE_P(
    Names, EscapeNameTest,
    ::testing::Values(SNameCase{"/src/main.c", "/src/main.c"},
                      SNameCase{"/x\n00042  injected", "/x\\n00042  injected"},
                      SNameCase{"/a\rb", "/a\\rb"}, SNameCase{"/\x1b[31mred", "/\\x1b[31mred"},
                      SNameCase{"/del\x7f", "/del\\x7f"}, SNameCase{"/tab\there", "/tab\there"},
                      SNameCase{"/back\\slash", "/back\\\\slash"},
                      // A name whose own text looks like an escape stays apart
                      // from the name with the control byte.
                      SNameCase{"/a\\nb", "/a\\\\nb"}, SNameCase{"/a\nb", "/a\\nb"},
                      SNameCase{"/\x01\x1f", "/\\x01\\x1f"},
                      SNameCase{"/\xd0\x9a\xd0\xbe\xd1\x82.txt", "/\xd0\x9a\xd0\xbe\xd1\x82.txt"},
                      SNameCase{"/ends\\", "/ends\\\\"}));

TEST(EscapeLorvane, EscapesControlBytesAndKeepsTypedEscapes) {
    EXPECT_EQ(EscapeLorvane("a\\r\\nb"), "a\\r\\nb");
    EXPECT_EQ(EscapeLorvane("a\nb\x1b"), "a\\nb\\x1b");
    EXPECT_EQ(EscapeLorvane("tab\tkept"), "tab\tkept");
}

TEST(UnescapeName, LeavesUnknownSequencesAlone) {
    EXPECT_EQ(UnescapeName("\\q\\x4"), "\\q\\x4");
    EXPECT_EQ(UnescapeName("\\x4g"), "\\x4g");
}

} // namespace
