/*
 * Runs a multi-line text editor inside a scroll view, with an EditableText holding the text and
 * selection. Setting the text or editing it remeasures the wrapped lines, so the scrollable height
 * follows the content. User edits pass through applyEdit, which asks the delegate first and
 * reports afterwards.
 */
#include "platform/ui/TextView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/TextMetrics.h"

namespace hv {

TextView::TextView() = default;
TextView::TextView(Rect frame) : ScrollView(frame) {}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> d) {
    delegate_ = d;
    // The same object also receives the scroll callbacks, so setting a text delegate replaces the
    // scroll delegate too.
    setScrollDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

void TextView::setText(std::string t) {
    content_.setText(std::move(t));
    updateContentSize();
}

void TextView::setSelectedRange(Range r) { content_.setSelection(r); }

void TextView::updateContentSize() {
    // With bounds 320 wide and insets of 8 on both sides, text wraps at 320 - 16 - 10 = 294.
    double width = bounds().width() - textInset_.left - textInset_.right - 10;  // 5-point line padding each side
    // Zero means no wrapping limit, so a view without usable width breaks lines only at "\n".
    Size s = TextMetrics::sizeOfText(text(), font_, width > 0 ? width : 0);
    setContentSize({bounds().width(), s.height + textInset_.top + textInset_.bottom});
}

bool TextView::applyEdit(Range range, const std::string& replacement) {
    if (!editable_) return false;
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->shouldChangeTextInRange(*this, range, replacement)) return false;
    if (!content_.replace(range, replacement)) return false;
    // Done before the delegate hears of the change, so it can read the new content height.
    updateContentSize();
    if (auto d = delegate()) d->textViewDidChange(*this);
    NotificationCenter::defaultCenter().post(TextDidChangeNotification, static_cast<TextView*>(this));
    return true;
}

bool TextView::insertText(const std::string& text) { return applyEdit(content_.insertionRange(), text); }

std::size_t TextView::typeText(const std::string& text) {
    return EditableText::typeEach(text, [this](const std::string& ch) { return insertText(ch); });
}

bool TextView::deleteBackward() {
    auto range = content_.deletionRange();
    return range && applyEdit(*range, "");
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    if (!ScrollView::becomeFirstResponder()) return false;
    // Beginning to edit never asks for the text to be cleared here, unlike in the text field.
    content_.beginEditing(false);
    if (auto d = delegate()) d->textViewDidBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto d = delegate(); d && !d->textViewShouldEndEditing(*this)) return false;
    forceResignFirstResponder();
    return true;
}

void TextView::forceResignFirstResponder() {
    // Makes a repeated call harmless: the delegate hears of the end once.
    if (!isFirstResponder()) return;
    auto keep = weak_from_this().lock();
    ScrollView::resignFirstResponder();
    content_.endEditing();
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
}

}  // namespace hv
