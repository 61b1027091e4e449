#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedText.h"
#include "platform/ui/Control.h"
#include "platform/ui/EditableText.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextAttributes.h"
#include "platform/ui/TextInputTraits.h"

namespace hv {

class TextField;

// Every operation is optional; the defaults allow everything.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // `range` is in UTF-16 units of the current text; returning false drops the edit.
    virtual bool shouldChangeCharactersInRange(TextField&, Range range, const std::string& replacement) { return true; }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

// A one-line editable text. Programmatic `setText` asks no one; the keyboard
// operations (insertText, typeText, deleteBackward, clear button, return) go
// through the delegate and send EditingChanged after a change, as typing does.
class TextField : public Control {
public:
    enum class BorderStyle { None, Line, Bezel, RoundedRect };
    // Posted with the field as object after every keyboard change.
    static constexpr const char* TextDidChangeNotification = "UITextFieldTextDidChangeNotification";

    TextField();
    explicit TextField(Rect frame);
    const char* kind() const override { return "TextField"; }

    const std::string& text() const { return content_.text(); }
    void setText(std::string t);
    // What shows in the field: bullets for secure entry, else the text.
    std::string displayText() const;
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string p) { placeholder_ = std::move(p); attributedPlaceholder_.reset(); }
    const std::optional<AttributedText>& attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(std::optional<AttributedText> p);
    // The placeholder's colour: its attributed colour when set, else light grey.
    Color placeholderColor() const;

    const Font& font() const { return font_; }
    void setFont(Font f) { font_ = f; }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool s) { secure_ = s; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType k) { keyboardType_ = k; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType r) { returnKeyType_ = r; }
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode m) { clearButtonMode_ = m; }
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle b) { borderStyle_ = b; }
    bool clearsOnBeginEditing() const { return clearsOnBegin_; }
    void setClearsOnBeginEditing(bool c) { clearsOnBegin_ = c; }

    const ViewPtr& leftView() const { return leftView_; }
    void setLeftView(ViewPtr v);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode m) { leftViewMode_ = m; }
    const ViewPtr& rightView() const { return rightView_; }
    void setRightView(ViewPtr v);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode m) { rightViewMode_ = m; }
    // Whether an accessory in `mode` shows in the field's current editing state.
    bool showsInMode(TextFieldViewMode mode) const;
    // Replaces the keyboard while editing (a picker, for example).
    const ViewPtr& inputView() const { return inputView_; }
    void setInputView(ViewPtr v) { inputView_ = std::move(v); }
    // A bar above the keyboard (toolbar with Done, for example).
    const ViewPtr& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(ViewPtr v) { inputAccessoryView_ = std::move(v); }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }

    bool isEditing() const { return content_.isEditing(); }
    // The caret or selection in UTF-16 units; the end of the text unless set.
    Range selectedRange() const { return content_.selection(); }
    void setSelectedRange(Range r);

    // Keyboard input: one insertion of `text` at the selection (a key or a paste).
    // Returns false when the field is disabled or the delegate refuses.
    bool insertText(const std::string& text);
    // Types `text` one character at a time, each through insertText (a person typing);
    // returns the number of characters the field took.
    std::size_t typeText(const std::string& text);
    // The delete key: removes the selection or the character before the caret.
    bool deleteBackward();
    // The clear button: asks textFieldShouldClear, then empties the field.
    bool tapClearButton();
    // The return key: asks textFieldShouldReturn; when allowed, sends
    // EditingDidEndOnExit, and the field resigns when anyone listens for that event.
    bool pressReturn();

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void forceResignFirstResponder() override;
    // A tap starts editing.
    bool handleTap() override;
    Size sizeThatFits(Size s) const override;

private:
    bool applyEdit(Range range, const std::string& replacement);

    EditableText content_;
    std::string placeholder_;
    std::optional<AttributedText> attributedPlaceholder_;
    Font font_ = Font::systemFontOfSize(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    bool secure_ = false, clearsOnBegin_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    BorderStyle borderStyle_ = BorderStyle::None;
    ViewPtr leftView_, rightView_, inputView_, inputAccessoryView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never, rightViewMode_ = TextFieldViewMode::Never;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

}  // namespace hv
