#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace hv {

// A view that draws its own content (a grid of days, text with links) says what it
// shows, for the text front end: lines of parts, the actionable ones numbered there.
// Mixed into a View subclass; the renderer prints it as one unit.
class ContentDescription {
public:
    struct Part {
        std::string text;         // what is printed
        bool actionable = false;
        std::string name;         // what a driver may call it by; empty: the text
    };
    using Line = std::vector<Part>;

    virtual ~ContentDescription() = default;
    virtual std::vector<Line> describeContent() const = 0;
    // The user taps the actionable part `index` (counted over all lines, from 0);
    // false when it does nothing.
    virtual bool activatePart(std::size_t index) = 0;
};

}  // namespace hv
