#pragma once
#include <memory>
#include <string>

#include "platform/ui/TextField.h"

namespace hv {
class ImageView;
class Label;
}

// The one-line form field: a caption on the left, an optional icon on the right, an
// underline, and a red validation message the host shows and hides over the field.
// The host keeps its own rules; the field only shows their verdict.
class FormTextField : public hv::TextField {
public:
    FormTextField();
    explicit FormTextField(hv::Rect frame);

    const std::string& leftText() const { return leftText_; }
    void setLeftText(std::string text);
    void setLeftLabelColor(hv::Color color);
    void setLeftLabelFont(hv::Font font);
    void setLabelSize(double width, double height);
    // The caption label is the left view.
    std::shared_ptr<hv::Label> leftLabel() const;

    const std::string& rightImgName() const { return rightImgName_; }
    // Empty: the icon disappears (empty frame); otherwise a new icon at (5, 0, 15, 16).
    void setRightImgName(std::string name);
    const std::shared_ptr<hv::ImageView>& rightImgView() const { return rightImgView_; }

    bool isRightInfo = false;  // the host's flag; the field does nothing with it

    const std::shared_ptr<hv::Label>& alertTextLabel() const { return alertTextLabel_; }
    const std::shared_ptr<hv::View>& lineView() const { return lineView_; }

    // Shows `text` in red over the lower edge of the field, inside `view` (the
    // field's superview or the cell holding it). The same text shown twice stays one
    // label; another text replaces the shown one.
    void hvTextAlertTextShow(const std::string& text, const std::shared_ptr<hv::View>& view);
    void hvTextAlertTextHidden();

    // Where the underline rests while no message is shown.
    double lineRestY() const;

private:
    void setUp();

    std::string leftText_, rightImgName_;
    std::shared_ptr<hv::ImageView> rightImgView_;
    std::shared_ptr<hv::Label> alertTextLabel_;
    std::shared_ptr<hv::View> lineView_;
};
