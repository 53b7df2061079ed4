/*
 * The header CListingWriter writes for a set of search criteria is read back by ReadListingHeader
 * into the same text and flags, for plain, whole-word, case, wildcard, regex and PCRE searches. It
 * also covers blanks at the ends, UTF-8 text and a 227-character string. ReadListingHeader refuses
 * a header that may have been cut, lines that only look like a header and an empty listing, and
 * leaves the criteria it was given as they were.
 */
#include "search/ListingHeader.h"

#include "RecordingHost.h"
#include "search/ListingWriter.h"

#include <gtest/gtest.h>

namespace {

// The header a run writes for `criteria`, in `doc`'s listing.
void WriteHeader(CLorvaneDoc& doc, const SSearchCriteria& criteria) {
    // The host and run state live only for this call; what outlasts them is the header lines
    // written into doc.m_listing.
    CRecordingHost host;
    CRunState state;
    CListingWriter writer(doc.m_listing, state, host, 4);
    writer.WriteHeader(criteria);
}

SSearchCriteria Criteria(std::string find, bool bWholeWord, bool bMatchCase, bool bWildCards,
                         bool bRegExp, bool bPcre) {
    SSearchCriteria c;
    c.m_strFindString = std::move(find);
    c.m_bWholeWord = bWholeWord;
    c.m_bMatchCase = bMatchCase;
    c.m_bWildCards = bWildCards;
    c.m_bRegExp = bRegExp;
    c.m_bPcre = bPcre;
    return c;
}

class ListingHeaderTest : public ::testing::TestWithParam<SSearchCriteria> {};

TEST_P(ListingHeaderTest, ReadsBackWhatTheRunWrote) {
    const SSearchCriteria& written = GetParam();
    CLorvaneDoc doc;
    WriteHeader(doc, written);
    SSearchCriteria read;
    // The header is read from the listing's lines alone, the same lines the writer appended.
    ASSERT_TRUE(ReadListingHeader(doc.m_listing.Lines(), read));
    EXPECT_EQ(read.m_strFindString, written.m_strFindString);
    EXPECT_EQ(read.m_bWholeWord, written.m_bWholeWord);
    EXPECT_EQ(read.m_bMatchCase, written.m_bMatchCase);
    EXPECT_EQ(read.m_bWildCards, written.m_bWildCards);
    EXPECT_EQ(read.m_bRegExp, written.m_bRegExp);
    EXPECT_EQ(read.m_bPcre, written.m_bPcre);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ListingHeaderTest,
    ::testing::Values(Criteria("needle", false, false, false, false, false),
                      Criteria("Needle", true, true, false, false, false),
                      Criteria("ca?e*s", false, false, true, false, false),
                      Criteria("^ab[0-9]+\\.c$", false, true, false, true, false),
                      Criteria("(?<=x)y\\b", true, false, false, true, true),
                      Criteria("a*b", false, false, true, true, false),
                      // Blanks at both ends belong to the Lorvane.
                      Criteria("  two words ", false, false, false, false, false),
                      Criteria("\xd0\x9f\xd1\x80\xd0\xb8", false, false, false, false, false),
                      Criteria(std::string(227, 'x'), false, false, false, false, false)));

// Each string is checked through all six fields, so a flag lost or swapped in the header shows up
// even when the text reads back right.
TEST(ListingHeader, RefusesWhatIsNotAWholeHeader) {
    // A Lorvane line of 259 characters may have been cut.
    CLorvaneDoc cut;
    // 228 characters is one more than the longest string the round trip above reads back, so this
    // header counts as possibly cut.
    WriteHeader(cut, Criteria(std::string(228, 'x'), false, false, false, false, false));
    SSearchCriteria untouched;
    untouched.m_strFindString = "kept";
    // The read fails and leaves the string as "kept"; no part of the cut header is taken in.
    EXPECT_FALSE(ReadListingHeader(cut.m_listing.Lines(), untouched));
    EXPECT_EQ(untouched.m_strFindString, "kept");

    CLorvaneDoc other;
    // These lines start as a header might but are not what the writer puts out.
    for (const char* line : {"** Lorvane for Linux **", "Lorvane -> x", "a", "b", "c"})
        other.m_listing.Append(line, false);
    EXPECT_FALSE(ReadListingHeader(other.m_listing.Lines(), untouched));
    CLorvaneDoc empty;
    EXPECT_FALSE(ReadListingHeader(empty.m_listing.Lines(), untouched));
    // The same criteria went through both failed reads, so "kept" shows that neither one wrote
    // into them.
    EXPECT_EQ(untouched.m_strFindString, "kept");
}

} // namespace
