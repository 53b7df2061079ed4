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
                      SNameCase{"/ends\\", "/ends\\\\"},
                      // Characters that reorder or break what is drawn around
                      // them: "evil\u202etxt.sh" would be drawn "evilhs.txt".
                      SNameCase{"/evil\xe2\x80\xaetxt.sh", "/evil\\u202etxt.sh"},
                      SNameCase{"/a\xe2\x80\xaa"
                                "b\xe2\x80\xac",
                                "/a\\u202ab\\u202c"},
                      SNameCase{"/\xe2\x81\xa6x\xe2\x81\xa9", "/\\u2066x\\u2069"},
                      SNameCase{"/\xe2\x80\x8e\xe2\x80\x8f", "/\\u200e\\u200f"},
                      SNameCase{"/l\xe2\x80\xa8p\xe2\x80\xa9", "/l\\u2028p\\u2029"},
                      SNameCase{"/c1\xc2\x85\xc2\x9b\xc2\x80", "/c1\\u0085\\u009b\\u0080"},
                      SNameCase{"/alm\xd8\x9c", "/alm\\u061c"},
                      // Their neighbours are ordinary text: a no-break space,
                      // an en dash, a zero-width joiner, a lone lead byte.
                      SNameCase{"/\xc2\xa0\xe2\x80\x93\xe2\x80\x8d",
                                "/\xc2\xa0\xe2\x80\x93\xe2\x80\x8d"},
                      SNameCase{"/cut\xe2\x80", "/cut\xe2\x80"},
                      // A name that spells an escape keeps its own backslash.
                      SNameCase{"/a\\u202eb", "/a\\\\u202eb"}));

TEST(HasControls, TellsNamesThatAreShownEscaped) {
    EXPECT_FALSE(HasControls("/plain/\xd0\x9a\\name"));
    EXPECT_TRUE(HasControls("/a\nb"));
    EXPECT_TRUE(HasControls("/evil\xe2\x80\xaetxt.sh"));
    EXPECT_TRUE(HasControls("/c1\xc2\x85"));
}

TEST(EscapeLorvane, EscapesControlBytesAndKeepsTypedEscapes) {
    EXPECT_EQ(EscapeLorvane("a\\r\\nb"), "a\\r\\nb");
    EXPECT_EQ(EscapeLorvane("a\nb\x1b"), "a\\nb\\x1b");
    EXPECT_EQ(EscapeLorvane("tab\tkept"), "tab\tkept");
}

TEST(UnescapeName, LeavesUnknownSequencesAlone) {
    EXPECT_EQ(UnescapeName("\\q\\x4"), "\\q\\x4");
    // Only the characters EscapeName writes so are read back.
    EXPECT_EQ(UnescapeName("\\u0041\\u202"), "\\u0041\\u202");
    EXPECT_EQ(UnescapeName("\\u202E"), "\\u202E");
    EXPECT_EQ(UnescapeName("\\x4g"), "\\x4g");
}

} // namespace
