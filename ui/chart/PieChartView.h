#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ContentDescription.h"
#include "platform/ui/View.h"

// A pie of whole-number slices around `center`: each slice's angle is its value over
// the values' sum, drawn clockwise from twelve o'clock in its own colour, with its
// value as its label. All values 0 (or none) draw no slice.
class PieChartView : public hv::View, public hv::ContentDescription {
public:
    struct Slice {
        long long value = 0;
        hv::Color color;
        std::string name;  // what the text front end calls it; may be empty
    };
    // A slice as drawn: its angles in degrees from twelve o'clock.
    struct DrawnSlice {
        Slice slice;
        double startAngle = 0, endAngle = 0;
    };

    explicit PieChartView(hv::Rect frame);
    const char* kind() const override { return "PieChartView"; }

    hv::Point center;
    double radius = 90;
    hv::Color labelColor = hv::Color::black();

    // Replaces the slices and draws them again.
    void setSlices(std::vector<Slice> slices);
    const std::vector<DrawnSlice>& drawnSlices() const { return drawn_; }

    // One line per drawn slice: "● A 75 (#F69B00)".
    std::vector<Line> describeContent() const override;
    bool activatePart(std::size_t) override { return false; }

private:
    std::vector<DrawnSlice> drawn_;
};
