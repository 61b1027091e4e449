#pragma once
#include <memory>

#include "platform/ui/Button.h"

namespace hv {
class ImageView;
}

// A button that lays out its background image, title and image in fixed rectangles
// of its bounds instead of centring them.
class FixedRectButton : public hv::Button {
public:
    FixedRectButton();
    explicit FixedRectButton(hv::Rect frame);

    // Each kind of button states its rectangles. (Not pure: a layout may run while
    // the base is being built, before the kind's own overrides exist.)
    virtual hv::Rect backgroundRect(hv::Rect) const { return {}; }
    virtual hv::Rect titleRect(hv::Rect bounds) const { return bounds; }
    virtual hv::Rect imageRect(hv::Rect) const { return {}; }

    // Shows the current background image in its rectangle.
    const std::shared_ptr<hv::ImageView>& backgroundView() const { return background_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<hv::ImageView> background_;
};
