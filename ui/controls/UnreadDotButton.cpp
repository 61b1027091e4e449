/*
 * The dot is the button's background image, so that image is the whole badge state: showing sets
 * it, hiding clears it, and isBadgeShown only asks whether one is set.
 */
#include "ui/controls/UnreadDotButton.h"

#include "platform/ui/ImageView.h"

UnreadDotButton::UnreadDotButton() : UnreadDotButton(hv::Rect(0, 0, 30, 30)) {
    setImage(hv::Image::named("msg"));
    setAccessibilityIdentifier("msgBtn");
    setAccessibilityLabel("消息");
}

UnreadDotButton::UnreadDotButton(hv::Rect frame) : FixedRectButton(frame) {}

const hv::ImagePtr& UnreadDotButton::badgeImage() {
    if (!badgeImage_) badgeImage_ = hv::Image::named("yuandian");
    return badgeImage_;
}

void UnreadDotButton::showBadge() {
    setBackgroundImage(badgeImage());
    // Layout is forced at once, so the background view is laid out with the dot before its
    // accessibility texts are set.
    setNeedsLayout();
    layoutIfNeeded();
    backgroundView()->setAccessibilityIdentifier("msgBadge");
    // The dot reads as the sign it is, beside the button's name.
    backgroundView()->setAccessibilityLabel("●");
}

void UnreadDotButton::hideBadge() {
    setBackgroundImage(nullptr);
    setNeedsLayout();
    layoutIfNeeded();
}

bool UnreadDotButton::isBadgeShown() const { return currentBackgroundImage() != nullptr; }
