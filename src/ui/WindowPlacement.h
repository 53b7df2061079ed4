// The main window's stored placement: the "Coordinates" text and the rules
// that keep a restored window on the screen. Pure arithmetic, no toolkit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct SPlacementRect {
    int nLeft = 19;
    int nTop = 72;
    int nRight = 676;
    int nBottom = 449;
    bool operator==(const SPlacementRect&) const = default;
};

// Reads the four numbers at character positions 0, 5, 10 and 15 (each with
// an optional sign). nullopt for an empty text.
std::optional<SPlacementRect> ParseCoordinates(std::string_view text);

// "%04d %04d %04d %04d" of left, top, right, bottom.
std::string FormatCoordinates(const SPlacementRect& rect);

// Moves a stored rectangle back onto a screen of `cx` by `cy` pixels: first
// the bottom and right edges, then the top and left ones.
SPlacementRect ClampToScreen(SPlacementRect rect, int cx, int cy);

// Where the main window opens when no placement was stored: centred in the
// available area (x, y, cx, cy), two thirds of it, and at least large enough
// for a dialog of `nDialogWidth` by `nDialogHeight` with the menu, toolbar
// and status bar around it; never larger than the area.
SPlacementRect FirstStartPlacement(int x, int y, int cx, int cy, int nDialogWidth,
                                   int nDialogHeight);
