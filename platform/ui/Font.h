#pragma once

namespace hv {

// The system font of a size. There is one typeface; bold is kept for the
// renderer and does not change measurement.
struct Font {
    double size = 17;
    bool bold = false;
    bool operator==(const Font&) const = default;
    static Font systemFontOfSize(double s) { return {s, false}; }
    static Font boldSystemFontOfSize(double s) { return {s, true}; }
    // Line height: size x 1.2 rounded up to a whole point.
    double lineHeight() const;
};

}  // namespace hv
