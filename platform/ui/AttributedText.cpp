/*
 * Stores a text and a list of attribute runs in the order they were added. Runs are never split or
 * merged on insertion; overlaps are resolved when attributes are queried. Positions count UTF-16
 * units although the text is a std::string, so length_ is cached and has to change together with
 * text_.
 */
#include "platform/ui/AttributedText.h"

#include <algorithm>

#include "platform/foundation/Text.h"

namespace hv {

// length_ is computed from text_, not from the moved-from parameter, which relies on text_ being
// declared first.
AttributedText::AttributedText(std::string text, TextAttributes whole)
    : text_(std::move(text)), length_(Text::utf16Length(text_)) {
    if (!(whole == TextAttributes{})) addAttributes({0, length_}, whole);
}

void AttributedText::addAttributes(Range range, const TextAttributes& attrs) {
    // Checked before the subtraction below, which is unsigned and would wrap. In a text of length
    // 5, the range {3, 10} is clipped to {3, 2}.
    if (range.location >= length_) return;
    range.length = std::min(range.length, length_ - range.location);
    if (range.length == 0) return;
    runs_.push_back({range, attrs});
}

void AttributedText::append(const AttributedText& other) {
    // Taken before length_ grows: appended to a text of length 5, a run at {0, 3} lands at {5, 3}.
    std::size_t offset = length_;
    text_ += other.text_;
    length_ += other.length_;
    for (auto run : other.runs_) {
        run.range.location += offset;
        runs_.push_back(run);
    }
}

TextAttributes AttributedText::attributesAt(std::size_t i) const {
    TextAttributes out;
    for (auto& r : runs_) {
        if (i < r.range.location || i >= r.range.location + r.range.length) continue;
        const auto& a = r.attributes;
        if (a.fontSize) out.fontSize = a.fontSize;
        if (a.bold) out.bold = a.bold;
        if (a.color) out.color = a.color;
        if (a.backgroundColor) out.backgroundColor = a.backgroundColor;
        if (a.lineSpacing) out.lineSpacing = a.lineSpacing;
        if (a.alignment) out.alignment = a.alignment;
        // These two add up: a later run cannot switch off an underline or strikethrough set by an
        // earlier one.
        out.underline = out.underline || a.underline;
        out.strikethrough = out.strikethrough || a.strikethrough;
    }
    return out;
}

std::string AttributedText::substring(Range range) const {
    return Text::substringUtf16(text_, range.location, range.length);
}

double AttributedText::largestFontSize(double fallback) const {
    double best = 0;
    std::vector<std::pair<std::size_t, std::size_t>> sized;
    for (auto& r : runs_)
        if (r.attributes.fontSize) {
            best = std::max(best, *r.attributes.fontSize);
            sized.push_back({r.range.location, r.range.location + r.range.length});
        }
    // Parts without a size of their own are measured in the view's font.
    std::sort(sized.begin(), sized.end());
    std::size_t covered = 0;
    for (auto& [b, e] : sized) {
        // A gap ends the sweep. With length 10 and sized runs over 0-4 and 6-10, covered stays 4,
        // so the fallback takes part in the maximum.
        if (b > covered) break;
        covered = std::max(covered, e);
    }
    // The zero test serves empty text, where covered equals length_ although no size was found.
    if (covered < length_ || best == 0) best = std::max(best, fallback);
    return best;
}

double AttributedText::lineSpacing() const {
    double s = 0;
    for (auto& r : runs_)
        if (r.attributes.lineSpacing) s = std::max(s, *r.attributes.lineSpacing);
    return s;
}

}  // namespace hv
