/*
 * Works out Display Frame arithmetic from the store's line count and frame size, and builds the
 * status-pane texts. FrameCount gives the number of frames, ClampFrame keeps a typed frame number
 * within it, and FrameRange and FrameLinesText both rely on every frame before the last being
 * full.
 */
#include "display/DisplayFrames.h"

#include <algorithm>

int FrameCount(int nLines, int nFrameSize) {
    if (nLines <= nFrameSize)
        return 1;
    // Ceiling division: 70000 lines at 32000 a frame give 2, plus 1 for the 6000 left over, so 3
    // frames.
    return nLines / nFrameSize + (nLines % nFrameSize > 0 ? 1 : 0);
}

SFrameRange FrameRange(int nFrame, int nLines, int nFrameSize) {
    const int first = (nFrame - 1) * nFrameSize;
    // The last frame stops at nLines: frame 3 of 70000 lines is [64000, 70000).
    return {first, std::min(first + nFrameSize, nLines)};
}

int ClampFrame(int nPage, int nFrameCount) {
    if (nPage > nFrameCount)
        return nFrameCount;
    if (nPage < 1)
        return 1;
    return nPage;
}

std::string FrameLinesText(int nCurrentFrame, int nFrameCount, int nLines, int nFrameSize) {
    // Every frame before the last is full.
    const int shown =
        nCurrentFrame == nFrameCount ? nLines - (nFrameCount - 1) * nFrameSize : nFrameSize;
    return std::to_string(shown) + "/" + std::to_string(nLines) + " Lines";
}

std::string FrameNumberText(int nCurrentFrame, int nFrameCount) {
    return "Display Frame " + std::to_string(nCurrentFrame) + " of " + std::to_string(nFrameCount);
}

std::string FrameProgressPane0(int nPercent, int nCurrentFrame) {
    if (nPercent >= 100)
        return "Ready";
    return "Building Display Frame " + std::to_string(nCurrentFrame);
}

std::string FrameProgressPane1(int nPercent) {
    if (nPercent < 0 || nPercent >= 100)
        return {};
    return std::to_string(nPercent) + " %processed";
}
