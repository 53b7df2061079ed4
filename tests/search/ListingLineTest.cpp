#include "search/ListingLine.h"

#include <gtest/gtest.h>

namespace {

struct SLineCase {
    const char* strText;
    EListingLineKind eKind;
    const char* strShownPath;
    unsigned nLine;
};

class RecogniseListingLineTest : public ::testing::TestWithParam<SLineCase> {};

TEST_P(RecogniseListingLineTest, TellsTheKindInOrderAndWhatItNames) {
    const SLineCase& c = GetParam();
    const SListingLine line = RecogniseListingLine(c.strText);
    EXPECT_EQ(line.eKind, c.eKind);
    EXPECT_EQ(line.strShownPath, c.strShownPath);
    EXPECT_EQ(line.nLine, c.nLine);
}

using K = EListingLineKind;
INSTANTIATE_TEST_SUITE_P(
    Lines, RecogniseListingLineTest,
    ::testing::Values(
        SLineCase{"00042  int x;", K::Hit, "", 42}, SLineCase{"123456  deep", K::Hit, "", 123456},
        SLineCase{"00000  zero", K::Hit, "", 0},
        // A hit whose own text holds ") --- " or a file line's prefix is a hit.
        SLineCase{"00007  f(a) --- b ... c", K::Hit, "", 7},
        SLineCase{"00008       File --- /x", K::Hit, "", 8},
        SLineCase{"0042  short", K::Other, "", 0}, SLineCase{"00042 one blank", K::Other, "", 0},
        SLineCase{"99999999999  too big", K::Other, "", 0},
        SLineCase{"     File --- /src/main.c", K::File, "/src/main.c", 1},
        SLineCase{"     File --- /a b/c d.txt", K::File, "/a b/c d.txt", 1},
        SLineCase{"     3) --- /bin/tool.exe ... Couldn't Search file", K::Failure, "/bin/tool.exe",
                  1},
        SLineCase{"     1) --- /a ... b/x.c ... No match Found!", K::Failure, "/a ... b/x.c", 1},
        SLineCase{"     12) --- /no/reason", K::Failure, "/no/reason", 1},
        SLineCase{" ", K::Other, "", 0}, SLineCase{"", K::Other, "", 0},
        SLineCase{"Didn't find a match or had a problem with the following files:", K::Other, "",
                  0},
        SLineCase{"                    Lorvane -> x", K::Other, "", 0}));

class FindHitTargetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* line :
             {"title", "lorvane", "whole", "case", " ", "     File --- /src/a b.c", "00001  one",
              "123456  far", " ", "     File --- /x\\\\y\\nz.c", "00003  three", " ",
              "     File --- relative/c.c", "00004  four", " ", " ",
              "Didn't find a match or had a problem with the following files:",
              "     1) --- /bin/t.exe ... Couldn't Search file"})
            m_store.Append(line);
    }
    // The first five lines stand for the header block, and every call below passes 5. Index 5 is
    // the first file line, and indexes 16 and 17 are the failure heading and one failure line.
    CLineStore m_store;
};

TEST_F(FindHitTargetTest, OpensTheFileOfEachKindOfLine) {
    EXPECT_EQ(FindHitTarget(m_store, 5, 5), (SHitTarget{"/src/a b.c", 1}));
    EXPECT_EQ(FindHitTarget(m_store, 6, 5), (SHitTarget{"/src/a b.c", 1}));
    // The hit at index 7 looks back past the hit at index 6 to the file line at index 5.
    EXPECT_EQ(FindHitTarget(m_store, 7, 5), (SHitTarget{"/src/a b.c", 123456}));
    // The shown name maps back to the real one: a backslash and a line feed.
    EXPECT_EQ(FindHitTarget(m_store, 10, 5), (SHitTarget{"/x\\y\nz.c", 3}));
    EXPECT_EQ(FindHitTarget(m_store, 17, 5), (SHitTarget{"/bin/t.exe", 1}));
}

TEST_F(FindHitTargetTest, GivesNothingForHeaderBlankRelativeOrOrphanLines) {
    EXPECT_FALSE(FindHitTarget(m_store, 0, 5));
    EXPECT_FALSE(FindHitTarget(m_store, 4, 5));  // header block
    EXPECT_FALSE(FindHitTarget(m_store, 8, 5));  // blank
    EXPECT_FALSE(FindHitTarget(m_store, 12, 5)); // a file line with a relative path
    EXPECT_FALSE(FindHitTarget(m_store, 13, 5)); // a hit under it
    // Index 16 is the failure heading, which is of kind Other.
    EXPECT_FALSE(FindHitTarget(m_store, 16, 5));
    // Index 18 equals the number of stored lines.
    EXPECT_FALSE(FindHitTarget(m_store, 18, 5)); // past the end
    // A hit with no file line between it and the header.
    CLineStore orphan;
    for (const char* line : {"h", "h", "h", "h", "h", "00001  lost"})
        orphan.Append(line);
    // Only header lines lie above this hit, so no file is found for it.
    EXPECT_FALSE(FindHitTarget(orphan, 5, 5));
}

} // namespace
