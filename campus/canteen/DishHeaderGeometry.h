#pragma once
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

// The dish detail's picture header: its height, its frame while the table is pulled
// down, the navigation bar's background alpha while it is scrolled, and the
// picture's redrawing to the header's size.
struct DishHeaderGeometry {
    // (H + 64) / 3 for a screen H high.
    static double headerHeight(double screenHeight);
    // The picture's frame at content offset `y` (0 or less): as high as the header
    // plus the pull, top at `y`, centred, as wide as the picture then is.
    static hv::Rect pulledFrame(double y, hv::Size screen);
    // 0.1 above the top, fading in over the first 32 points, then 1.
    static double barAlpha(double y);
    // Where a `source` picture is drawn in a `target` box: scaled by the width
    // factor; centred vertically when lower than the box, else from its top.
    static hv::Rect scaledPlacement(hv::Size target, hv::Size source);
    // The picture redrawn to `target`; null (and a log line) when none can be made.
    static hv::ImagePtr scaled(const hv::ImagePtr& image, hv::Size target);
};
