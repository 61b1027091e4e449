/*
 * Keeps the colours, title looks and line settings of a flat segmented control, and works out its
 * lines as a list of strokes. Each constructor ends in setUp, which builds both title looks from
 * the default member values. The line setters ask for a redraw, while drawnStrokes reads the
 * current settings each time it is called.
 */
#include "ui/bars/FlatSegmentedControl.h"

namespace {
constexpr const char* kFontName = "AppleGothic";
}

FlatSegmentedControl::FlatSegmentedControl() { setUp(); }

FlatSegmentedControl::FlatSegmentedControl(std::vector<std::string> titles) : hv::SegmentedControl(std::move(titles)) {
    setUp();
}

FlatSegmentedControl::FlatSegmentedControl(hv::Rect frame) {
    setFrame(frame);
    setUp();
}

void FlatSegmentedControl::setUp() {
    setTintColor(hv::Color::clear());
    selectedLook_ = {colorSelected_, kFontName, fontSize_};
    normalLook_ = {colorNormal_, kFontName, fontSize_};
    setSelectedSegmentIndex(0);
}

void FlatSegmentedControl::setColorNormal(hv::Color color) {
    colorNormal_ = color;
    normalLook_.color = color;
    // A colour brings the font back to 17 pt: hosts set colours first, the size last.
    setFontSize(17);
}

void FlatSegmentedControl::setColorSelected(hv::Color color) {
    colorSelected_ = color;
    selectedLook_.color = color;
    setFontSize(17);
}

void FlatSegmentedControl::setFontSize(double size) {
    fontSize_ = size;
    normalLook_ = {colorNormal_, kFontName, size};
}

void FlatSegmentedControl::setColorLine(hv::Color color) {
    colorLine_ = color;
    setNeedsDisplay();
}

void FlatSegmentedControl::setHiddenButtomLine(bool hidden) {
    hiddenButtomLine_ = hidden;
    setNeedsDisplay();
}

void FlatSegmentedControl::setHiddenVerLine(bool hidden) {
    hiddenVerLine_ = hidden;
    setNeedsDisplay();
}

// Separators stand only between segments: n segments give n - 1 strokes, and fewer than two give
// none. With 3 segments over 300 x 40 they are at x = 100 and x = 200, from y = 10 to y = 30. The
// bottom line, when shown, comes first in the list.
std::vector<FlatSegmentedControl::Stroke> FlatSegmentedControl::drawnStrokes(hv::Size area) const {
    std::vector<Stroke> strokes;
    double w = area.width, h = area.height;
    if (!hiddenButtomLine_) strokes.push_back({{0, h}, {w, h}, 1, colorLine_});
    std::size_t n = numberOfSegments();
    if (!hiddenVerLine_ && n >= 2) {
        for (std::size_t i = 1; i < n; ++i) {
            double x = w / static_cast<double>(n) * static_cast<double>(i);
            strokes.push_back({{x, h * 0.25}, {x, h * 0.75}, 1, colorLine_});
        }
    }
    return strokes;
}
