/*
 * Draws the guide over the camera picture and keeps its scan picture moving. guideFrame() works
 * out the place, setSide() adds the two pictures, and stepAnimation() then schedules itself again
 * after each sweep.
 */
#include "profile/idcard/IDCardOverlayView.h"

#include <cmath>

#include "platform/core/Guarded.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ImageView.h"

IDCardOverlayView::IDCardOverlayView(hv::Rect frame) : hv::View(frame) { setBackgroundColor(hv::Color::clear()); }

// An area of 320 x 504 gives a width of 256 and a height of 405 (405.8 cut down), placed at x = 32
// and y = 49.5.
hv::Rect IDCardOverlayView::guideFrame(hv::Rect area) {
    // Single precision, as the guide has always been measured.
    float w = float(area.width()), h = float(area.height());
    float gw = w * 80 / 100;
    if (w < gw) gw = w;
    float gh = std::trunc(gw / 0.63084f);
    return hv::Rect((w - gw) * 0.5f, (h - gh) * 0.5f, gw, gh);
}

// Expects one call per view, since each call adds a new pair of pictures.
void IDCardOverlayView::setSide(int side) {
    hv::Rect whole(0, 0, frame().width(), frame().height());
    imageView_ = std::make_shared<hv::ImageView>(whole);
    imageView_->setImage(hv::Image::named("scan_net"));
    imageView_->setAccessibilityIdentifier("scan_net");
    addSubview(imageView_);
    outlineView_ = std::make_shared<hv::ImageView>(whole);
    outlineView_->setImage(hv::Image::named(side == 1 ? "id_card_front.png" : "id_card_back.png"));
    outlineView_->setAccessibilityIdentifier("outline");
    addSubview(outlineView_);
    stepAnimation();
}

// One round takes 1.5 seconds: a sweep of 1.2 from just beyond the right edge, then a pause of
// 0.3.
void IDCardOverlayView::stepAnimation() {
    if (!imageView_) return;
    double w = frame().width(), h = frame().height();
    imageView_->setFrame(hv::Rect(w, 0, w, h));
    imageView_->setAlpha(0);
    hv::View::animate(
        hv::Seconds(1.2),
        [scan = imageView_, w, h] {
            scan->setAlpha(1);
            scan->setFrame(hv::Rect(0, 0, w, h));
        },
        hv::guarded(this, [this](bool) {
            hv::dispatchAfter(hv::Seconds(0.3), hv::guarded(this, [this] { stepAnimation(); }));
        }));
}
