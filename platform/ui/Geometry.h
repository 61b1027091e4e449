/*
 * Holds geometry, text ranges and colours as plain values whose equality is exact, member by
 * member, with no tolerance for rounding.
 */
#pragma once
#include <cstdint>
#include <string>

namespace hv {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
struct Size {
    double width = 0, height = 0;
    bool operator==(const Size&) const = default;
};
struct Rect {
    Point origin;
    Size size;
    Rect() = default;
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    // Half-open: the left and top edges are inside, the right and bottom ones are not, so a point
    // on the edge between two adjacent rects belongs to one of them. Rect(0, 0, 10, 10) contains
    // {0, 0} but not {10, 5}, and an empty rect contains nothing.
    bool contains(Point p) const { return p.x >= x() && p.x < maxX() && p.y >= y() && p.y < maxY(); }
    bool operator==(const Rect&) const = default;
};
struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets&) const = default;
};
struct Range {  // a range of UTF-16 code units, as text-field delegates receive it
    std::size_t location = 0, length = 0;
    bool operator==(const Range&) const = default;
};

// RGBA colour, components 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color&) const = default;
    // Channels run 0..255 while alpha is already 0..1, and nothing is clamped. rgb(255, 51, 0)
    // gives {1, 0.2, 0, 1}.
    static Color rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    // Looks at alpha alone, so {1, 1, 1, 0} is clear too, although it does not equal `clear()`.
    bool isClear() const { return a == 0; }
};

}  // namespace hv
