/*
 * Lays out a one-line field from a caption, an icon and an underline, and moves the underline when
 * a validation message comes or goes. The caption is held only as the field's left view, and
 * leftLabel looks it up there each time. The message label lives outside the field, in a view the
 * host passes in, while the field keeps a pointer to it so it can compare, replace or remove it.
 * The underline has two places: lineRestY at rest, and the bottom edge under a message.
 */
#include "ui/fields/FormTextField.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace {
constexpr double kAnimation = 0.5;
const hv::Rect kIconFrame{5, 0, 15, 16};
}  // namespace

FormTextField::FormTextField() : FormTextField(hv::Rect(0, 0, 300, 44)) {}

FormTextField::FormTextField(hv::Rect frame) : hv::TextField(frame) { setUp(); }

void FormTextField::setUp() {
    setFont(hv::Font::systemFontOfSize(13));
    setTextAlignment(hv::TextAlignment::Right);

    auto caption = std::make_shared<hv::Label>(hv::Rect(0, 0, 130, 44));
    caption->setFont(hv::Font::systemFontOfSize(14));
    setLeftView(caption);
    setLeftViewMode(hv::TextFieldViewMode::Always);

    rightImgView_ = std::make_shared<hv::ImageView>(kIconFrame);
    setRightView(rightImgView_);
    setRightViewMode(hv::TextFieldViewMode::Always);

    // The caption must be the left view by now, since lineRestY takes its font from there.
    lineView_ = std::make_shared<hv::View>(hv::Rect(0, lineRestY(), hv::Screen::mainSize().width - 16, 1));
    lineView_->setBackgroundColor({0, 0, 0, 0.18});
    addSubview(lineView_);
}

std::shared_ptr<hv::Label> FormTextField::leftLabel() const {
    // The cast gives null when the left view is no label, which is why the caption setters test
    // the result first.
    return std::dynamic_pointer_cast<hv::Label>(leftView());
}

double FormTextField::lineRestY() const {
    auto caption = leftLabel();
    hv::Font font = caption ? caption->font() : hv::Font::systemFontOfSize(14);
    double t = hv::TextMetrics::sizeOfText("文本", font, frame().width()).height;
    double h = frame().height();
    // With a text height of 17 in a 44 high field this is 17 + 26 * 0.5 + 5 = 35.
    return t + (h - t - 1) * 0.5 + 5;
}

void FormTextField::setLeftText(std::string text) {
    leftText_ = std::move(text);
    if (auto caption = leftLabel()) caption->setText(leftText_);
}

void FormTextField::setLeftLabelColor(hv::Color color) {
    if (auto caption = leftLabel()) caption->setTextColor(color);
}

void FormTextField::setLeftLabelFont(hv::Font font) {
    // The underline is not moved here; a new font counts when hvTextAlertTextHidden next asks
    // lineRestY.
    if (auto caption = leftLabel()) caption->setFont(font);
}

void FormTextField::setLabelSize(double width, double height) {
    if (auto caption = leftLabel()) {
        hv::Rect f = caption->frame();
        caption->setFrame({f.x(), f.y(), width, height});
    }
}

void FormTextField::setRightImgName(std::string name) {
    rightImgName_ = std::move(name);
    if (rightImgName_.empty()) {
        // The view stays as the right view with its old image, only without size. The next
        // non-empty name replaces it with a new one, so a pointer taken from rightImgView earlier
        // is then out of date.
        if (rightImgView_) rightImgView_->setFrame({});
        return;
    }
    rightImgView_ = std::make_shared<hv::ImageView>(kIconFrame);
    rightImgView_->setImage(hv::Image::named(rightImgName_));
    rightImgView_->setAccessibilityIdentifier(rightImgName_);
    // The marks a person reads beside the field: the entry is right, or it is refused.
    if (rightImgName_ == "check16") rightImgView_->setAccessibilityLabel("✓");
    else if (rightImgName_ == "wrong16") rightImgView_->setAccessibilityLabel("✗");
    setRightView(rightImgView_);
    setRightViewMode(hv::TextFieldViewMode::Always);
}

void FormTextField::hvTextAlertTextShow(const std::string& text, const std::shared_ptr<hv::View>& view) {
    // The block captures by reference, so it has to run before this method returns.
    hv::View::animate(hv::Seconds(kAnimation), [&] {
        auto label = std::make_shared<hv::Label>(frame());
        label->setText(text);
        label->setFont(hv::Font::systemFontOfSize(11));
        label->setTextColor(hv::Color::red());
        label->setTextAlignment(hv::TextAlignment::Right);
        // For an unchanged text the new label is dropped and the shown one is only placed again.
        // That label stays in the view it was first added to, even if another `view` is passed.
        if (alertTextLabel_ && alertTextLabel_->text() == text) {
            label = alertTextLabel_;
        } else {
            if (alertTextLabel_) alertTextLabel_->removeFromSuperview();
            alertTextLabel_ = label;
            // Without a view the label is kept but has no parent, so nothing appears.
            if (view) view->addSubview(label);
        }
        // The message sits at the field's lower edge: its frame is the field's, moved
        // down by half the room the text leaves.
        double h = frame().height();
        double t = hv::TextMetrics::sizeOfText(text, label->font(), frame().width()).height;
        hv::Rect f = frame();
        // frame() is in the coordinates of the field's superview, and so is the label's place.
        // With h = 44 and t = 13 it lies 15 below the field's own top.
        alertTextLabel_->setFrame({f.x(), f.y() + (h - t - 1) * 0.5, f.width(), f.height()});
        hv::Rect line = lineView_->frame();
        // At height 44 the line goes to 43, the last point inside the field.
        lineView_->setFrame({line.x(), h - 1, line.width(), line.height()});
    });
}

void FormTextField::hvTextAlertTextHidden() {
    hv::View::animate(hv::Seconds(kAnimation), [&] {
        if (alertTextLabel_) alertTextLabel_->removeFromSuperview();
        // Dropping the pointer makes the next message build and add a new label, even for the same
        // text.
        alertTextLabel_.reset();
        hv::Rect line = lineView_->frame();
        lineView_->setFrame({line.x(), lineRestY(), line.width(), line.height()});
    });
}
