#pragma once
#include <optional>

#include "platform/ui/Geometry.h"

namespace hv {

enum class TextAlignment { Left, Center, Right, Justified, Natural };
enum class LineBreakMode { WordWrapping, CharWrapping, Clipping, TruncatingHead, TruncatingTail, TruncatingMiddle };

// Attributes of a run of attributed text; unset members take the view's own.
struct TextAttributes {
    std::optional<double> fontSize;
    std::optional<bool> bold;
    std::optional<Color> color;
    std::optional<Color> backgroundColor;
    bool underline = false;
    bool strikethrough = false;
    // Extra space between lines (paragraph style), in points.
    std::optional<double> lineSpacing;
    std::optional<TextAlignment> alignment;
    bool operator==(const TextAttributes&) const = default;
};

}  // namespace hv
