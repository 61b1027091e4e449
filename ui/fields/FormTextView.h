#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace hv {
class Label;
class TextView;
class TextViewDelegate;
struct Font;
}

// The multi-line form field: a caption on the left, a text view on the right with a
// grey placeholder, and an underline. It grows with its text when the host asks
// (`setTextViewSize`); the host reads `textViewHeight` to size its row.
class FormTextView : public hv::View {
public:
    FormTextView();
    explicit FormTextView(hv::Rect frame);

    const std::shared_ptr<hv::Label>& leftLabel() const { return leftLabel_; }
    const std::shared_ptr<hv::TextView>& textView() const { return textView_; }
    const std::shared_ptr<hv::View>& lineView() const { return lineView_; }
    const std::shared_ptr<hv::Label>& placehoderLabel() const { return placehoderLabel_; }
    const std::shared_ptr<hv::Label>& alertTextLabel() const { return alertTextLabel_; }

    // The host receives the inner text view's editing callbacks.
    void setDelegate(std::weak_ptr<hv::TextViewDelegate> delegate);

    const std::string& placeholderText() const { return placeholderText_; }
    void setPlaceholderText(std::string text);
    void placehoderShow();
    void placehoderHidden();

    // Lays the view out around a caption of width w and height h (the y is not used).
    void setLabelFrame(hv::Rect rect);
    void setTextViewFont(hv::Font font);
    // Refits the height to the text; a text of at most one short line keeps the layout.
    void setTextViewSize();
    double textViewHeight() const { return frame().height(); }

    void textViewEdit();
    void textViewUnEdit();

    // The validation message, inside this view (`view` is not used).
    void hvTextAlertTextShow(const std::string& text, const std::shared_ptr<hv::View>& view);
    void hvTextAlertTextHidden();

private:
    void setUp();
    double textHeight(double wrapWidth) const;
    void setLineY(double y);
    void setOwnHeight(double h);

    std::shared_ptr<hv::Label> leftLabel_, placehoderLabel_, alertTextLabel_;
    std::shared_ptr<hv::TextView> textView_;
    std::shared_ptr<hv::View> lineView_;
    std::string placeholderText_;
};
