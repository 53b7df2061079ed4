#include "display/PrintPages.h"

#include "search/LorvaneDoc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SPageCase {
    int nLines;
    int nPages;
    int nLastFirst; // store lines of the last page
    int nLastEnd;
};

class PrintPageCountTest : public testing::TestWithParam<SPageCase> {};

TEST_P(PrintPageCountTest, PagesCoverTheStoreSixtyLinesEach) {
    const SPageCase c = GetParam();
    EXPECT_EQ(PrintPageCount(c.nLines, 60), c.nPages);
    // Every page but the last is full and follows on from the one before.
    int nNext = 0;
    for (int nPage = 1; nPage <= c.nPages; ++nPage) {
        const SPrintPage page = PrintPageLines(nPage, c.nLines, 60);
        EXPECT_EQ(page.nFirst, nNext) << "page " << nPage;
        if (nPage < c.nPages) {
            EXPECT_EQ(page.nEnd - page.nFirst, 60) << "page " << nPage;
        }
        nNext = page.nEnd;
    }
    EXPECT_EQ(nNext, c.nLines);
    if (c.nPages > 0) {
        const SPrintPage last = PrintPageLines(c.nPages, c.nLines, 60);
        EXPECT_EQ(last.nFirst, c.nLastFirst);
        EXPECT_EQ(last.nEnd, c.nLastEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(PrintPages, PrintPageCountTest,
                         testing::Values(SPageCase{0, 0, 0, 0}, SPageCase{1, 1, 0, 1},
                                         SPageCase{59, 1, 0, 59}, SPageCase{60, 1, 0, 60},
                                         SPageCase{61, 2, 60, 61}, SPageCase{120, 2, 60, 120},
                                         SPageCase{130, 3, 120, 130},
                                         SPageCase{128010, 2134, 127980, 128010}),
                         [](const testing::TestParamInfo<SPageCase>& info) {
                             return "Lines" + std::to_string(info.param.nLines);
                         });

TEST(PrintPages, PagesOutsideTheListingHoldNothing) {
    for (int nPage : {-1, 0, 4, 99}) {
        const SPrintPage page = PrintPageLines(nPage, 130, 60);
        EXPECT_EQ(page.nFirst, page.nEnd) << nPage;
    }
    EXPECT_EQ(PrintPageLines(1, 0, 60).nEnd, 0);
    // A page size below one line holds nothing (and never divides by zero).
    EXPECT_EQ(PrintPageCount(10, 0), 0);
    EXPECT_EQ(PrintPageCount(10, -60), 0);
}

TEST(PrintPages, RangeOfAJobStaysInsideTheListing) {
    struct SCase {
        int nFrom, nTo, nPages;
        int nFirst, nLast; // nLast < nFirst: no page
    } cases[] = {
        {0, 0, 3, 1, 3}, // every page
        {2, 2, 3, 2, 2}, // one page
        {1, 3, 3, 1, 3}, // all of them named
        {2, 9, 3, 2, 3}, // the end cut at the last page
        {2, 0, 3, 2, 3}, // no end: up to the last page
        {0, 2, 3, 1, 2}, // no start: from the first page
        {4, 5, 3, 4, 3}, // past the end: nothing
        {3, 2, 3, 3, 2}, // reversed: nothing
        {0, 0, 0, 1, 0}, // an empty listing: nothing
    };
    for (const SCase& c : cases) {
        const SPageRange range = ClampPageRange(c.nFrom, c.nTo, c.nPages);
        const std::string what = std::to_string(c.nFrom) + ".." + std::to_string(c.nTo) + " of " +
                                 std::to_string(c.nPages);
        if (c.nLast < c.nFirst) {
            EXPECT_LT(range.nTo, range.nFrom) << what;
            continue;
        }
        EXPECT_EQ(range.nFrom, c.nFirst) << what;
        EXPECT_EQ(range.nTo, c.nLast) << what;
    }
}

TEST(PrintPages, PreparationCountsTheDocumentsStore) {
    CLorvaneDoc doc;
    EXPECT_EQ(doc.m_nPrintPageLines, 60);
    EXPECT_EQ(PreparePrintPages(doc), 0);
    EXPECT_EQ(doc.m_nPrintPages, 0);
    for (int i = 0; i < 61; ++i)
        ASSERT_TRUE(doc.m_listing.Append("line " + std::to_string(i)));
    EXPECT_EQ(PreparePrintPages(doc), 2);
    EXPECT_EQ(doc.m_nPrintPages, 2);
    // Worked out afresh each time: the store may have grown since.
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(doc.m_listing.Append("more"));
    EXPECT_EQ(PreparePrintPages(doc), 3);
    doc.m_listing.Clear();
    EXPECT_EQ(PreparePrintPages(doc), 0);
}

} // namespace
