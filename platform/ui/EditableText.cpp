/*
 * Edits text by UTF-16 ranges: a caller takes a range from `insertionRange` or `deletionRange` and
 * hands it to `replace`, which swaps the text and leaves an empty selection behind it.
 */
#include "platform/ui/EditableText.h"

#include <algorithm>

namespace hv {

void EditableText::setText(std::string t) {
    text_ = std::move(t);
    caretToEnd();
}

void EditableText::setSelection(Range r) {
    std::size_t len = Text::utf16Length(text_);
    r.location = std::min(r.location, len);
    // The location is clamped first, so the subtraction cannot wrap. In a text of 5 units {3, 10}
    // becomes {3, 2} and {9, 1} becomes {5, 0}.
    r.length = std::min(r.length, len - r.location);
    selection_ = r;
}

void EditableText::beginEditing(bool clear) {
    editing_ = true;
    if (clear) text_.clear();
    caretToEnd();
}

Range EditableText::insertionRange() {
    setSelection(selection_);
    return selection_;
}

std::optional<Range> EditableText::deletionRange() {
    Range r = insertionRange();
    if (r.length > 0) return r;
    if (r.location == 0) return std::nullopt;
    // With a two-unit emoji before a caret at 3, `last` is 2 and the result is {1, 2}.
    auto before = Text::composedCharacters(Text::substringUtf16(text_, 0, r.location));
    std::size_t last = Text::utf16Length(before.back());
    return Range{r.location - last, last};
}

bool EditableText::replace(Range range, const std::string& replacement) {
    std::size_t len = Text::utf16Length(text_);
    if (range.location > len || range.length > len - range.location) return false;
    text_ = Text::replaceUtf16(text_, range.location, range.length, replacement);
    selection_ = {range.location + Text::utf16Length(replacement), 0};
    return true;
}

}  // namespace hv
