#include "platform/ui/TextView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/TextMetrics.h"

namespace hv {

TextView::TextView() = default;
TextView::TextView(Rect frame) : ScrollView(frame) {}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> d) {
    delegate_ = d;
    setScrollDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

void TextView::setText(std::string t) {
    text_ = std::move(t);
    selection_ = {Text::utf16Length(text_), 0};
    updateContentSize();
}

void TextView::setSelectedRange(Range r) {
    std::size_t len = Text::utf16Length(text_);
    r.location = std::min(r.location, len);
    r.length = std::min(r.length, len - r.location);
    selection_ = r;
}

void TextView::updateContentSize() {
    double width = bounds().width() - textInset_.left - textInset_.right - 10;  // 5-point line padding each side
    Size s = TextMetrics::sizeOfText(text_, font_, width > 0 ? width : 0);
    setContentSize({bounds().width(), s.height + textInset_.top + textInset_.bottom});
}

bool TextView::applyEdit(Range range, const std::string& replacement) {
    if (!editable_) return false;
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->shouldChangeTextInRange(*this, range, replacement)) return false;
    std::size_t len = Text::utf16Length(text_);
    if (range.location > len || range.length > len - range.location) return false;
    text_ = Text::replaceUtf16(text_, range.location, range.length, replacement);
    selection_ = {range.location + Text::utf16Length(replacement), 0};
    updateContentSize();
    if (auto d = delegate()) d->textViewDidChange(*this);
    NotificationCenter::defaultCenter().post(TextDidChangeNotification, static_cast<TextView*>(this));
    return true;
}

bool TextView::insertText(const std::string& text) {
    setSelectedRange(selection_);
    return applyEdit(selection_, text);
}

std::size_t TextView::typeText(const std::string& text) {
    std::size_t taken = 0;
    for (auto& ch : Text::composedCharacters(text))
        if (insertText(ch)) ++taken;
    return taken;
}

bool TextView::deleteBackward() {
    setSelectedRange(selection_);
    Range r = selection_;
    if (r.length == 0) {
        if (r.location == 0) return false;
        auto before = Text::composedCharacters(Text::substringUtf16(text_, 0, r.location));
        std::size_t last = Text::utf16Length(before.back());
        r = {r.location - last, last};
    }
    return applyEdit(r, "");
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    if (!ScrollView::becomeFirstResponder()) return false;
    editing_ = true;
    selection_ = {Text::utf16Length(text_), 0};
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
    if (!isFirstResponder()) return;
    auto keep = weak_from_this().lock();
    ScrollView::resignFirstResponder();
    editing_ = false;
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
}

}  // namespace hv
