#pragma once
#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace hv {
class ImageView;
class Label;
}  // namespace hv

// One title of the condition strip: a title and an arrow, centred together.
class DropdownItem : public hv::Control {
public:
    static constexpr double kTitleFontSize = 13;

    static std::shared_ptr<DropdownItem> initWithFrame(hv::Rect frame, const std::string& title, hv::ImagePtr image);
    const char* kind() const override { return "DropdownItem"; }

    const std::shared_ptr<hv::Label>& titleLabel();
    const std::shared_ptr<hv::ImageView>& imageView();
    // The width and height title and arrow take together, worked out at layout.
    hv::Size size() const { return size_; }
    // The arrow's rotation in radians (0: pointing as drawn).
    double arrowAngle() const { return arrowAngle_; }
    void setArrowAngle(double a) { arrowAngle_ = a; }

    void layoutSubviews() override;

    explicit DropdownItem(hv::Rect frame);

private:
    std::shared_ptr<hv::Label> titleLabel_;
    std::shared_ptr<hv::ImageView> imageView_;
    hv::Size size_;
    double arrowAngle_ = 0;
};
