/*
 * Places the button's parts in the rectangles its virtual methods return and keeps a background
 * view in step with the current background image. Everything is refreshed in layoutSubviews, so a
 * changed image shows after the next layout.
 */
#include "ui/controls/FixedRectButton.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

FixedRectButton::FixedRectButton() : FixedRectButton(hv::Rect()) {}

FixedRectButton::FixedRectButton(hv::Rect frame) : hv::Button(hv::Button::Type::Custom) {
    setFrame(frame);
    background_ = std::make_shared<hv::ImageView>();
    background_->setUserInteractionEnabled(false);
    addSubview(background_);
    // The first real layout comes once the kind's rectangles exist.
    setNeedsLayout();
}

void FixedRectButton::layoutSubviews() {
    hv::Rect b = bounds();
    imageView()->setFrame(imageRect(b));
    titleLabel()->setFrame(titleRect(b));
    // A layout can come before the constructor has made this view.
    if (background_) {
        background_->setFrame(backgroundRect(b));
        background_->setImage(currentBackgroundImage());
        background_->setHidden(!currentBackgroundImage());
        // Each layout rewrites the identifier, so one set by a caller lasts only until the next.
        background_->setAccessibilityIdentifier(currentBackgroundImage() ? currentBackgroundImage()->name() : "");
    }
}
