// Display Frame arithmetic: which store lines a frame shows, how many frames
// a listing has, and the status texts that report them.
#pragma once

#include <string>

// Lines of one Display Frame. (Linux is not Windows NT: the size is 32000.)
inline constexpr int kDisplayFrameSize = 32000;

struct SFrameRange {
    int nFirst; // 0-based store index of the frame's first line
    int nEnd;   // one past its last line
};

// ceil(nLines / nFrameSize) when the listing is longer than one frame, else 1.
int FrameCount(int nLines, int nFrameSize);

// The store lines of frame `nFrame` (1-based).
SFrameRange FrameRange(int nFrame, int nLines, int nFrameSize);

// A frame number typed by the user moved into 1 .. nFrameCount.
int ClampFrame(int nPage, int nFrameCount);

// "%d/%d Lines" (lines shown in the current frame, all lines) and
// "Display Frame %d of %d".
std::string FrameLinesText(int nCurrentFrame, int nFrameCount, int nLines, int nFrameSize);
std::string FrameNumberText(int nCurrentFrame, int nFrameCount);

// The texts of a frame build at `nPercent` for pane 0 and pane 1 ("Ready" and
// empty once it reaches 100).
std::string FrameProgressPane0(int nPercent, int nCurrentFrame);
std::string FrameProgressPane1(int nPercent);
