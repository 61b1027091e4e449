/*
 * Shows one attachment picture with a hidden delete badge and passes taps, long presses and badge
 * presses on to a delegate. setImg builds both subviews and connects their handlers; until it has
 * run, showing or hiding the badge does nothing. The view carries out no request itself: the
 * report methods lock the weak Delegate, so an event is dropped once the owner is gone.
 */
#include "ui/attachments/ThumbnailView.h"

#include <algorithm>

#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

ThumbnailView::ThumbnailView(hv::Rect frame) : hv::View(frame) {}

// The larger of the two ratios fills the box in both directions. For a 100 x 100 target and a 200
// x 100 source the ratios are 0.5 and 1, so the picture stays 200 x 100 and x becomes (100 - 200)
// / 2 = -50.
hv::Rect ThumbnailView::imageByScalingToSize(hv::Size target, hv::Size source) {
    if (source.width == target.width && source.height == target.height) return {0, 0, target.width, target.height};
    // An empty source would mean a division by zero below, so it gets the whole box.
    if (source.width <= 0 || source.height <= 0) return {0, 0, target.width, target.height};
    double factor = std::max(target.width / source.width, target.height / source.height);
    double w = source.width * factor, h = source.height * factor;
    return {(target.width - w) / 2, (target.height - h) / 2, w, h};
}

void ThumbnailView::setImg(const hv::ImagePtr& img) {
    double w = frame().size.width, h = frame().size.height;
    imageView_ = std::make_shared<hv::ImageView>(hv::Rect(0, 10, w - 5, h - 10));
    imageView_->setImage(img);
    imageView_->setContentMode(hv::ContentMode::AspectFill);
    imageView_->setBackgroundColor(hv::Color::gray());
    imageView_->setUserInteractionEnabled(true);
    imageView_->setCornerRadius(8);
    imageView_->setClipsToBounds(true);
    imageView_->setBorderWidth(0.5);
    imageView_->setBorderColor(hv::Color::clear());
    imageView_->addGestureRecognizer(
        std::make_shared<hv::TapGestureRecognizer>(hv::guarded(this, [this](hv::GestureRecognizer&) { largeImg(); })));
    auto press = std::make_shared<hv::LongPressGestureRecognizer>(hv::guarded(this, [this](hv::GestureRecognizer& g) {
        // The recogniser reports later states of the same press too; only the start counts, so one
        // press asks once.
        if (g.state() == hv::GestureRecognizer::State::Began) longPress();
    }));
    press->setMinimumPressDuration(hv::Seconds(1.0));
    imageView_->addGestureRecognizer(press);
    addSubview(imageView_);

    deleteBtn_ = std::make_shared<hv::Button>();
    deleteBtn_->setFrame(hv::Rect(w - 20, 5, 20, 20));
    deleteBtn_->setImage(hv::Image::named("delete-circular.png"));
    deleteBtn_->setHidden(true);
    deleteBtn_->setAccessibilityIdentifier("刪除");
    deleteBtn_->setAccessibilityLabel("刪除");
    deleteBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { deleteImgView(); }));
    addSubview(deleteBtn_);
}

void ThumbnailView::setCanTap(bool canTap) {
    if (deleteBtn_) deleteBtn_->setEnabled(canTap);
    canTap_ = canTap;
}

void ThumbnailView::deleteShow() {
    if (!deleteBtn_) return;
    deleteBtn_->setHidden(false);
    deleteBtn_->setEnabled(true);
}

void ThumbnailView::deleteHidden() {
    if (!deleteBtn_) return;
    deleteBtn_->setHidden(true);
    deleteBtn_->setEnabled(false);
}

void ThumbnailView::deleteImgView() {
    if (auto d = Delegate.lock()) d->imgViewItemDidSelectDeleteButtonAtIndex(*this, index);
}

void ThumbnailView::largeImg() {
    if (auto d = Delegate.lock()) d->imgViewItemLargeImgAtIndex(*this, index);
}

void ThumbnailView::longPress() {
    // canTap_ starts false, so long presses are ignored until the host calls setCanTap(true); the
    // tap that enlarges does not depend on it.
    if (!canTap_) return;
    if (auto d = Delegate.lock()) d->shakeAll();
}
