/*
 * Turns slice values into consecutive angle ranges and words the result as text. setSlices fills
 * drawn_, and describeContent reads only that, so a slice that was skipped is missing from the
 * text as well.
 */
#include "platform/foundation/CheckedNumber.h"
#include "ui/chart/PieChartView.h"

#include <cmath>
#include <cstdio>

PieChartView::PieChartView(hv::Rect frame) : hv::View(frame), center{frame.width() / 2, frame.height() / 2} {}

void PieChartView::setSlices(std::vector<Slice> slices) {
    drawn_.clear();
    // Negative values stay out of the sum just as they stay out of the drawing.
    long long total = 0;
    for (const auto& slice : slices)
        if (slice.value > 0) total = hv::saturatingAdd(total, slice.value);
    if (total == 0) return;
    double angle = 0;
    for (auto& slice : slices) {
        if (slice.value <= 0) continue;  // a zero slice has no width to draw
        // Values 75 and 25 give sweeps of 270 and 90, so the second slice runs from 270 to 360.
        double sweep = 360.0 * double(slice.value) / double(total);
        drawn_.push_back(DrawnSlice{std::move(slice), angle, angle + sweep});
        angle += sweep;
    }
}

namespace {
std::string hexOf(const hv::Color& color) {
    // Room for '#', six hex digits and the closing zero, with each channel in 0 to 1.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", int(std::lround(color.r * 255)), int(std::lround(color.g * 255)),
                  int(std::lround(color.b * 255)));
    return text;
}
}  // namespace

std::vector<hv::ContentDescription::Line> PieChartView::describeContent() const {
    std::vector<Line> lines;
    if (drawn_.empty()) return {Line{Part{"(沒有扇區)"}}};
    for (const auto& piece : drawn_) {
        std::string text = "●";
        if (!piece.slice.name.empty()) text += " " + piece.slice.name;
        text += " " + std::to_string(piece.slice.value) + " (" + hexOf(piece.slice.color) + ")";
        lines.push_back(Line{Part{text}});
    }
    return lines;
}
