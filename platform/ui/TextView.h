/*
 * Shows editable text that can scroll and reports editing to a delegate. An EditableText member
 * holds the text, the selection and the editing state, while the view adds the look, the keyboard
 * settings and the content size. Focus drives editing: a tap asks to become first responder, which
 * the view can do only while it is editable. Setters for the font and the container inset measure
 * the content again at once, as does each layout pass; the other inline setters just store their
 * value.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/ui/EditableText.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextAttributes.h"
#include "platform/ui/TextInputTraits.h"

namespace hv {

// Declared ahead because the delegate's methods take a TextView& before the class is defined.
class TextView;

// Every operation is optional; the defaults allow everything.
class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // `range` in UTF-16 units; returning false drops the edit.
    virtual bool shouldChangeTextInRange(TextView&, Range range, const std::string& replacement) { return true; }
    virtual void textViewDidChange(TextView&) {}
};

// Multi-line text that scrolls. Keyboard operations go through the delegate and
// end in textViewDidChange; the return key inserts "\n" through the same road.
class TextView : public ScrollView {
public:
    static constexpr const char* TextDidChangeNotification = "UITextViewTextDidChangeNotification";

    TextView();
    explicit TextView(Rect frame);
    const char* kind() const override { return "TextView"; }

    const std::string& text() const { return content_.text(); }
    // Programmatic: asks no one.
    void setText(std::string t);
    const Font& font() const { return font_; }
    // A new font changes how much room the text needs, so the content size is brought up to date
    // here. Colour and alignment skip that step.
    void setFont(Font f) { font_ = f; updateContentSize(); }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    // Grey text shown while the view holds none (a hint of what to write).
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string p) { placeholder_ = std::move(p); }
    bool isEditable() const { return editable_; }
    // Only the flag changes here. canBecomeFirstResponder reads it at the next request for focus,
    // so a view that already has the focus keeps it.
    void setEditable(bool e) { editable_ = e; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool s) { selectable_ = s; }
    EdgeInsets textContainerInset() const { return textInset_; }
    void setTextContainerInset(EdgeInsets i) { textInset_ = i; updateContentSize(); }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType k) { keyboardType_ = k; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType r) { returnKeyType_ = r; }
    const ViewPtr& inputView() const { return inputView_; }
    void setInputView(ViewPtr v) { inputView_ = std::move(v); }
    const ViewPtr& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(ViewPtr v) { inputAccessoryView_ = std::move(v); }

    // Null once the delegate has been destroyed or when none was set, so callers must test the
    // result. Hold the returned pointer during a call to keep the delegate alive.
    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> d);

    bool isEditing() const { return content_.isEditing(); }
    Range selectedRange() const { return content_.selection(); }
    void setSelectedRange(Range r);

    // Keyboard input at the selection; false when not editable or refused.
    bool insertText(const std::string& text);
    std::size_t typeText(const std::string& text);
    bool deleteBackward();
    bool pressReturn() { return insertText("\n"); }

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // View::removeFromSuperview and endEditing(true) come through here. Responder's version just
    // calls the virtual resignFirstResponder, which this class overrides too.
    void forceResignFirstResponder() override;
    // View::tap calls this only when no gesture recogniser took the tap, and it ignores the
    // result.
    bool handleTap() override { return becomeFirstResponder(); }
    // A frame of a new size marks the view for layout, so a changed width reaches the content size
    // through here.
    void layoutSubviews() override { updateContentSize(); }

private:
    bool applyEdit(Range range, const std::string& replacement);
    void updateContentSize();

    EditableText content_;
    Font font_ = Font::systemFontOfSize(12);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    bool editable_ = true, selectable_ = true;
    EdgeInsets textInset_{8, 0, 8, 0};
    KeyboardType keyboardType_ = KeyboardType::Default;
    std::string placeholder_;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    ViewPtr inputView_, inputAccessoryView_;
    // Weak, so a controller that owns this view can be its delegate without the two keeping each
    // other alive.
    std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace hv
