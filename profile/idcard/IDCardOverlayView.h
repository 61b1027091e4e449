#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace hv {
class ImageView;
}

// The card-shaped guide over the camera picture: the side's outline above a scan
// picture that sweeps in from the right again and again while the view lives.
class IDCardOverlayView : public hv::View {
public:
    explicit IDCardOverlayView(hv::Rect frame);
    // The guide inside an area of that size (its origin is not used): 80 per cent of
    // the width, as tall as a card held upright, centred.
    static hv::Rect guideFrame(hv::Rect area);

    void setSide(int side);
    void stepAnimation();
    const std::shared_ptr<hv::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<hv::ImageView>& outlineView() const { return outlineView_; }

private:
    std::shared_ptr<hv::ImageView> imageView_, outlineView_;
};
