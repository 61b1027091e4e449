#include "platform/ui/TextField.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/TextMetrics.h"
#include "platform/foundation/Text.h"

namespace hv {

TextField::TextField() = default;
TextField::TextField(Rect frame) : Control(frame) {}

void TextField::setText(std::string t) {
    text_ = std::move(t);
    selection_ = {Text::utf16Length(text_), 0};
}

std::string TextField::displayText() const {
    if (!secure_) return text_;
    std::string out;
    for (std::size_t i = Text::composedCharacters(text_).size(); i > 0; --i) out += "\u2022";
    return out;
}

void TextField::setAttributedPlaceholder(std::optional<AttributedText> p) {
    attributedPlaceholder_ = std::move(p);
    placeholder_ = attributedPlaceholder_ ? attributedPlaceholder_->text() : std::string();
}

Color TextField::placeholderColor() const {
    if (attributedPlaceholder_)
        if (auto c = attributedPlaceholder_->attributesAt(0).color) return *c;
    return Color{0.7, 0.7, 0.7, 1};
}

void TextField::setLeftView(ViewPtr v) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(v);
    if (leftView_) addSubview(leftView_);
}

void TextField::setRightView(ViewPtr v) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(v);
    if (rightView_) addSubview(rightView_);
}

bool TextField::showsInMode(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Never: return false;
        case TextFieldViewMode::Always: return true;
        case TextFieldViewMode::WhileEditing: return editing_;
        case TextFieldViewMode::UnlessEditing: return !editing_;
    }
    return false;
}

void TextField::setSelectedRange(Range r) {
    std::size_t len = Text::utf16Length(text_);
    r.location = std::min(r.location, len);
    r.length = std::min(r.length, len - r.location);
    selection_ = r;
}

bool TextField::applyEdit(Range range, const std::string& replacement) {
    if (!isEnabled()) return false;
    auto keep = weak_from_this().lock();  // a delegate or action may drop the screen
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, replacement)) return false;
    std::size_t len = Text::utf16Length(text_);
    if (range.location > len || range.length > len - range.location) return false;
    text_ = Text::replaceUtf16(text_, range.location, range.length, replacement);
    selection_ = {range.location + Text::utf16Length(replacement), 0};
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    NotificationCenter::defaultCenter().post(TextDidChangeNotification, static_cast<TextField*>(this));
    return true;
}

bool TextField::insertText(const std::string& text) {
    setSelectedRange(selection_);  // the text may have been set since
    return applyEdit(selection_, text);
}

std::size_t TextField::typeText(const std::string& text) {
    std::size_t taken = 0;
    for (auto& ch : Text::composedCharacters(text))
        if (insertText(ch)) ++taken;
    return taken;
}

bool TextField::deleteBackward() {
    setSelectedRange(selection_);
    Range r = selection_;
    if (r.length == 0) {
        if (r.location == 0) return false;
        // The character just before the caret, whole (an emoji is two units or more).
        auto before = Text::composedCharacters(Text::substringUtf16(text_, 0, r.location));
        std::size_t last = Text::utf16Length(before.back());
        r = {r.location - last, last};
    }
    return applyEdit(r, "");
}

bool TextField::tapClearButton() {
    if (!isEnabled() || text_.empty()) return false;
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
    setText("");
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    NotificationCenter::defaultCenter().post(TextDidChangeNotification, static_cast<TextField*>(this));
    return true;
}

bool TextField::pressReturn() {
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textFieldShouldReturn(*this)) return false;
    bool listened = targetCount(ControlEvent::EditingDidEndOnExit) > 0;
    sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
    if (listened) resignFirstResponder();
    return true;
}

bool TextField::canBecomeFirstResponder() const { return isEnabled(); }

// Order as the platform does it when focus moves from field A to field B:
// B should-begin, A should-end, A did-end, B did-begin.
bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    if (!Control::becomeFirstResponder()) return false;
    editing_ = true;
    if (clearsOnBegin_) text_.clear();
    selection_ = {Text::utf16Length(text_), 0};
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
    forceResignFirstResponder();
    return true;
}

void TextField::forceResignFirstResponder() {
    if (!isFirstResponder()) return;
    auto keep = weak_from_this().lock();
    Control::resignFirstResponder();
    editing_ = false;
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
}

bool TextField::handleTap() { return becomeFirstResponder(); }

Size TextField::sizeThatFits(Size s) const {
    double w = TextMetrics::widthOfLine(text_.empty() ? placeholder_ : displayText(), font_);
    return {w, font_.lineHeight() + (borderStyle_ == BorderStyle::RoundedRect ? 12 : 0)};
}

}  // namespace hv
