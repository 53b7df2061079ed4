/*
 * Checks the arithmetic that cuts a listing into display frames of a set number of lines, keeps a
 * typed frame number in range, and builds the status texts for the frame shown and for a frame
 * being built.
 */
#include "display/DisplayFrames.h"

#include <gtest/gtest.h>

namespace {

// 0 lines still make one frame, and 128001 lines at 32000 a frame make 5, because 4 × 32000 =
// 128000 leaves one line for the fifth frame.
TEST(DisplayFrames, CountsFramesOfAListing) {
    struct SCase {
        int nLines, nFrames;
    } cases[] = {{0, 1}, {25, 1}, {32000, 1}, {32001, 2}, {64000, 2}, {70000, 3}, {128001, 5}};
    for (SCase c : cases)
        EXPECT_EQ(FrameCount(c.nLines, 32000), c.nFrames) << c.nLines;
}

TEST(DisplayFrames, FramesCoverTheStoreInOrder) {
    EXPECT_EQ(FrameRange(1, 70000, 32000).nFirst, 0);
    EXPECT_EQ(FrameRange(1, 70000, 32000).nEnd, 32000);
    EXPECT_EQ(FrameRange(2, 70000, 32000).nFirst, 32000);
    EXPECT_EQ(FrameRange(2, 70000, 32000).nEnd, 64000);
    // The last frame stops at the store's end, 70000, and not at 3 × 32000.
    EXPECT_EQ(FrameRange(3, 70000, 32000).nFirst, 64000);
    EXPECT_EQ(FrameRange(3, 70000, 32000).nEnd, 70000);
}

TEST(DisplayFrames, TypedPageIsClamped) {
    EXPECT_EQ(ClampFrame(0, 3), 1);
    EXPECT_EQ(ClampFrame(-1, 3), 1);
    EXPECT_EQ(ClampFrame(99, 3), 3);
    EXPECT_EQ(ClampFrame(2, 3), 2);
}

TEST(DisplayFrames, StatusTextsReportTheShownFrame) {
    EXPECT_EQ(FrameLinesText(1, 1, 25, 32000), "25/25 Lines");
    EXPECT_EQ(FrameLinesText(1, 1, 0, 32000), "0/0 Lines");
    EXPECT_EQ(FrameLinesText(2, 2, 32001, 32000), "1/32001 Lines");
    EXPECT_EQ(FrameLinesText(1, 3, 70000, 32000), "32000/70000 Lines");
    EXPECT_EQ(FrameNumberText(2, 2), "Display Frame 2 of 2");
    EXPECT_EQ(FrameProgressPane0(30, 2), "Building Display Frame 2");
    EXPECT_EQ(FrameProgressPane1(30), "30 %processed");
    EXPECT_EQ(FrameProgressPane1(-1), "");
    EXPECT_EQ(FrameProgressPane0(110, 2), "Ready");
    EXPECT_EQ(FrameProgressPane1(110), "");
}

} // namespace
