#pragma once
#include <optional>
#include <string>

#include "platform/ui/AttributedText.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextAttributes.h"
#include "platform/ui/View.h"

namespace hv {

// One or more lines of read-only text. Measurement goes through TextMetrics.
class Label : public View {
public:
    Label();
    explicit Label(Rect frame);
    const char* kind() const override { return "Label"; }

    // The plain text; setting it drops any attributed text.
    const std::string& text() const { return text_; }
    void setText(std::string t);
    // Setting attributed text also sets `text` to its characters.
    const std::optional<AttributedText>& attributedText() const { return attributed_; }
    void setAttributedText(std::optional<AttributedText> t);

    const Font& font() const { return font_; }
    void setFont(Font f) { font_ = f; }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    Color highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(Color c) { highlightedTextColor_ = c; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    // 0 means as many lines as the text needs.
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int n) { lines_ = n; }
    LineBreakMode lineBreakMode() const { return lineBreak_; }
    void setLineBreakMode(LineBreakMode m) { lineBreak_ = m; }
    bool adjustsFontSizeToFitWidth() const { return adjusts_; }
    void setAdjustsFontSizeToFitWidth(bool a) { adjusts_ = a; }
    double preferredMaxLayoutWidth() const { return preferredMaxWidth_; }
    void setPreferredMaxLayoutWidth(double w) { preferredMaxWidth_ = w; }

    // The text's size within `s.width` (0: no limit), honouring numberOfLines;
    // attributed text is measured in its largest font with its line spacing.
    Size sizeThatFits(Size s) const override;
    // The lines as shown at the current width (for the renderer).
    std::vector<std::string> displayLines() const;

private:
    std::string text_;
    std::optional<AttributedText> attributed_;
    Font font_ = Font::systemFontOfSize(17);
    Color textColor_ = Color::black();
    Color highlightedTextColor_ = Color::black();
    bool highlighted_ = false;
    TextAlignment alignment_ = TextAlignment::Natural;
    int lines_ = 1;
    LineBreakMode lineBreak_ = LineBreakMode::TruncatingTail;
    bool adjusts_ = false;
    double preferredMaxWidth_ = 0;
};

}  // namespace hv
