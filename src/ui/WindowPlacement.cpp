/*
 * FormatCoordinates writes the placement as four space-separated fields, and ParseCoordinates
 * reads them back at positions 0, 5, 10 and 15, which line up while each value formats to four
 * characters.
 */
#include "ui/WindowPlacement.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

int NumberAt(std::string_view text, std::size_t pos) {
    if (pos >= text.size())
        return 0;
    // Copied so that atoi gets a terminated string; atoi stops at the space after the field, and a
    // missing field reads as 0.
    std::string rest(text.substr(pos));
    return std::atoi(rest.c_str());
}

} // namespace

std::optional<SPlacementRect> ParseCoordinates(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    return SPlacementRect{NumberAt(text, 0), NumberAt(text, 5), NumberAt(text, 10),
                          NumberAt(text, 15)};
}

std::string FormatCoordinates(const SPlacementRect& rect) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d %04d %04d %04d", rect.nLeft, rect.nTop, rect.nRight,
                  rect.nBottom);
    return buffer;
}

SPlacementRect ClampToScreen(SPlacementRect r, int cx, int cy) {
    const int w = r.nRight - r.nLeft;
    const int h = r.nBottom - r.nTop;
    if (r.nBottom > cy) {
        r.nBottom = cy;
        // On an 800 by 600 screen with top 100 and bottom 800, the height is 700, so bottom
        // becomes 600 and top becomes 0: the window shrinks to the screen.
        r.nTop = std::max(0, cy - h);
    }
    if (r.nRight > cx) {
        r.nRight = cx;
        r.nLeft = std::max(0, cx - w);
    }
    if (r.nTop < 0) {
        r.nTop = 0;
        r.nBottom = std::min(h, cy);
    }
    if (r.nLeft < 0) {
        r.nLeft = 0;
        r.nRight = std::min(w, cx);
    }
    return r;
}

SPlacementRect FirstStartPlacement(int x, int y, int cx, int cy, int nDialogWidth,
                                   int nDialogHeight) {
    // Room for the title bar, menu bar, toolbar and status bar, and a few
    // listing lines beside the dialog.
    constexpr int kChromeWidth = 80;
    constexpr int kChromeHeight = 200;
    // For a 1920 by 1080 area and a 600 by 400 dialog this gives 1280 by 720, placed 320 and 180
    // in from the area's edges.
    const int w = std::min(cx, std::max(cx * 2 / 3, nDialogWidth + kChromeWidth));
    const int h = std::min(cy, std::max(cy * 2 / 3, nDialogHeight + kChromeHeight));
    const int left = x + (cx - w) / 2;
    const int top = y + (cy - h) / 2;
    return {left, top, left + w, top + h};
}
