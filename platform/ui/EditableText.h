#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "platform/foundation/Text.h"
#include "platform/ui/Geometry.h"

namespace hv {

// The text, selection and editing state behind the keyboard-edited views (the
// one-line field and the multi-line view). Ranges are in UTF-16 units, as the
// views' delegates see them; the owner asks its delegate before `replace`.
class EditableText {
public:
    const std::string& text() const { return text_; }
    Range selection() const { return selection_; }
    bool isEditing() const { return editing_; }

    // Programmatic text: asks no one and puts the caret at the end.
    void setText(std::string t);
    // Clamped to the text.
    void setSelection(Range r);

    // Editing begins with the caret at the end of the text, emptied first when `clear`.
    void beginEditing(bool clear);
    void endEditing() { editing_ = false; }

    // What the next key replaces: the selection, clamped first because the text
    // may have been set since it was chosen.
    Range insertionRange();
    // What the delete key removes: the selection, else the whole character before
    // the caret (an emoji is two units or more); nothing at the start of the text.
    std::optional<Range> deletionRange();
    // Applies an allowed edit; false when `range` lies outside the text. The caret
    // ends after the replacement.
    bool replace(Range range, const std::string& replacement);

    // A person typing: `insert` gets one composed character at a time; returns how
    // many it took.
    template <class Insert>
    static std::size_t typeEach(const std::string& text, Insert&& insert) {
        std::size_t taken = 0;
        for (auto& ch : Text::composedCharacters(text))
            if (insert(ch)) ++taken;
        return taken;
    }

private:
    void caretToEnd() { selection_ = {Text::utf16Length(text_), 0}; }

    std::string text_;
    Range selection_;
    bool editing_ = false;
};

}  // namespace hv
