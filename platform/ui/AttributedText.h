#pragma once
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/TextAttributes.h"

namespace hv {

// Text with runs of attributes over UTF-16 ranges: enough for a text in two
// colours, underlined or struck-through parts, a larger part and line spacing.
class AttributedText {
public:
    struct Run {
        Range range;  // UTF-16 units
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedText() = default;
    explicit AttributedText(std::string text, TextAttributes whole = {});

    const std::string& text() const { return text_; }
    std::size_t length() const { return length_; }  // UTF-16 units
    const std::vector<Run>& runs() const { return runs_; }

    // Layers `attrs` over `range` (clipped to the text); later runs win where they overlap.
    void addAttributes(Range range, const TextAttributes& attrs);
    void append(const AttributedText& other);
    // Attributes in effect at UTF-16 index `i`, merged in the order they were added.
    TextAttributes attributesAt(std::size_t i) const;
    // The text of a UTF-16 range (clipped).
    std::string substring(Range range) const;
    // Largest font size any run sets, or `fallback`; used for measuring.
    double largestFontSize(double fallback) const;
    double lineSpacing() const;
    bool operator==(const AttributedText&) const = default;

private:
    std::string text_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;
};

}  // namespace hv
