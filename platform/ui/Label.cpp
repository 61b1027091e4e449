/*
 * Keeps plain and attributed text in step and measures them through TextMetrics. Both measuring
 * methods swap in the largest attributed font size, so size and line breaks rest on the same font.
 */
#include "platform/ui/Label.h"

#include "platform/ui/TextMetrics.h"

namespace hv {

// Labels take no touches by default, as on the platform.
Label::Label() { setUserInteractionEnabled(false); }
Label::Label(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::setText(std::string t) {
    text_ = std::move(t);
    attributed_.reset();
}

void Label::setAttributedText(std::optional<AttributedText> t) {
    attributed_ = std::move(t);
    // Reads the stored copy, since `t` has been moved from; passing nullopt empties the plain text
    // too.
    text_ = attributed_ ? attributed_->text() : std::string();
}

Size Label::sizeThatFits(Size s) const {
    Font f = font_;
    double spacing = 0;
    if (attributed_) {
        f.size = attributed_->largestFontSize(font_.size);
        spacing = attributed_->lineSpacing();
    }
    double width = s.width > 0 ? s.width : 0;
    if (lines_ == 1) width = 0;  // one line never wraps; it truncates
    Size size = TextMetrics::sizeOfText(text_, f, width, lines_ > 0 ? std::size_t(lines_) : 0);
    // Recovers the line count from the height, rounding to the nearest: 60 over a line height of
    // 20 gives 3, so a spacing of 4 adds 8.
    std::size_t count = f.lineHeight() > 0 ? std::size_t(size.height / f.lineHeight() + 0.5) : 0;
    if (count > 1) size.height += spacing * double(count - 1);
    return size;
}

std::vector<std::string> Label::displayLines() const {
    Font f = font_;
    if (attributed_) f.size = attributed_->largestFontSize(font_.size);
    auto lines = TextMetrics::wrap(text_, f, lines_ == 1 ? 0 : frame().width());
    if (lines_ > 0 && lines.size() > std::size_t(lines_)) lines.resize(std::size_t(lines_));
    return lines;
}

}  // namespace hv
