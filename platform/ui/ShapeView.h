#pragma once
#include <vector>

#include "platform/ui/View.h"

namespace hv {

// One step of an outline: a move, a straight line, or a circular arc from
// `startAngle` to `endAngle` (radians, clockwise on screen when `clockwise`).
struct PathElement {
    enum class Kind { MoveTo, LineTo, Arc };
    Kind kind = Kind::MoveTo;
    Point point;   // MoveTo, LineTo
    Point center;  // Arc
    double radius = 0, startAngle = 0, endAngle = 0;
    bool clockwise = true;
    bool operator==(const PathElement&) const = default;
};

// A drawn outline laid over the views below it (a dashed border, for example). It
// takes no touches: they go to what lies beneath.
class ShapeView : public View {
public:
    enum class LineCap { Butt, Round, Square };
    explicit ShapeView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }
    const char* kind() const override { return "ShapeView"; }

    std::vector<PathElement> path;
    Color strokeColor = Color::black();
    Color fillColor = Color::clear();
    double lineWidth = 1;
    LineCap lineCap = LineCap::Butt;
    // Lengths of dash and gap in turn; empty for a solid line.
    std::vector<double> lineDashPattern;
};

}  // namespace hv
