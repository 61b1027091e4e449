/*
 * Runs a one-line text field on top of an EditableText that holds the text, selection and editing
 * state. Key presses, pastes and deletions all end in applyEdit, which asks the delegate, changes
 * the text, then sends EditingChanged and posts the notification. Focus changes follow the same
 * pattern: ask first, change state, then report.
 */
#include "platform/ui/TextField.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/TextMetrics.h"
#include "platform/foundation/Text.h"

namespace hv {

TextField::TextField() = default;
TextField::TextField(Rect frame) : Control(frame) {}

void TextField::setText(std::string t) { content_.setText(std::move(t)); }

std::string TextField::displayText() const {
    if (!secure_) return text();
    std::string out;
    // One bullet per composed character, not per byte, so a two-byte "é" shows as a single bullet.
    for (std::size_t i = Text::composedCharacters(text()).size(); i > 0; --i) out += "\u2022";
    return out;
}

void TextField::setAttributedPlaceholder(std::optional<AttributedText> p) {
    attributedPlaceholder_ = std::move(p);
    // Keeps the plain string in step with the attributed one, since sizeThatFits measures only the
    // plain string. Passing nullopt empties both.
    placeholder_ = attributedPlaceholder_ ? attributedPlaceholder_->text() : std::string();
}

Color TextField::placeholderColor() const {
    if (attributedPlaceholder_)
        if (auto c = attributedPlaceholder_->attributesAt(0).color) return *c;
    return Color{0.7, 0.7, 0.7, 1};
}

void TextField::setLeftView(ViewPtr v) {
    // The old view leaves the hierarchy before its pointer is replaced; passing null just removes
    // it.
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
        case TextFieldViewMode::WhileEditing: return isEditing();
        case TextFieldViewMode::UnlessEditing: return !isEditing();
    }
    return false;
}

void TextField::setSelectedRange(Range r) { content_.setSelection(r); }

// The single path for keyboard edits. A false result means the text was not changed and nobody was
// notified. The lock gives null rather than throwing when no shared_ptr owns the field.
bool TextField::applyEdit(Range range, const std::string& replacement) {
    if (!isEnabled()) return false;
    auto keep = weak_from_this().lock();  // a delegate or action may drop the screen
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, replacement)) return false;
    if (!content_.replace(range, replacement)) return false;
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    NotificationCenter::defaultCenter().post(TextDidChangeNotification, static_cast<TextField*>(this));
    return true;
}

bool TextField::insertText(const std::string& text) { return applyEdit(content_.insertionRange(), text); }

std::size_t TextField::typeText(const std::string& text) {
    return EditableText::typeEach(text, [this](const std::string& ch) { return insertText(ch); });
}

bool TextField::deleteBackward() {
    auto range = content_.deletionRange();
    // No range means there is nothing to delete, and then the delegate is not asked.
    return range && applyEdit(*range, "");
}

bool TextField::tapClearButton() {
    if (!isEnabled() || text().empty()) return false;
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
    setText("");
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    NotificationCenter::defaultCenter().post(TextDidChangeNotification, static_cast<TextField*>(this));
    return true;
}

bool TextField::pressReturn() {
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textFieldShouldReturn(*this)) return false;
    // Counted before sending, because an action may add or remove targets while it runs.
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
    // Runs before the delegate and the actions are told, so they see the field already editing,
    // with any clearing on begin done.
    content_.beginEditing(clearsOnBegin_);
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
    // The forced version does the work without asking again. Its own first-responder check keeps
    // the end from being reported twice if the delegate already resigned the field while being
    // asked.
    forceResignFirstResponder();
    return true;
}

void TextField::forceResignFirstResponder() {
    if (!isFirstResponder()) return;
    auto keep = weak_from_this().lock();
    Control::resignFirstResponder();
    content_.endEditing();
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
}

bool TextField::handleTap() { return becomeFirstResponder(); }

Size TextField::sizeThatFits(Size s) const {
    // An empty field is as wide as its placeholder. Four secure characters at size 17 measure as
    // four bullets: 4 x 0.6 x 17 = 40.8, rounded up to 41. The height is 20.4 rounded up to 21, or
    // 33 with the rounded border.
    double w = TextMetrics::widthOfLine(text().empty() ? placeholder_ : displayText(), font_);
    return {w, font_.lineHeight() + (borderStyle_ == BorderStyle::RoundedRect ? 12 : 0)};
}

}  // namespace hv
