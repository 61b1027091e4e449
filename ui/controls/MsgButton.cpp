/*
 * Shows or hides a badge by using the button's background image as the badge, so that image is
 * also the only record of whether it is shown.
 */
#include "ui/controls/MsgButton.h"

#include "platform/ui/ImageView.h"

MsgButton::MsgButton() : MsgButton(hv::Rect(0, 0, 30, 30)) {
    setImage(hv::Image::named("msg"));
    setAccessibilityIdentifier("msgBtn");
}

MsgButton::MsgButton(hv::Rect frame) : FixedRectButton(frame) {}

const hv::ImagePtr& MsgButton::badgeImage() {
    if (!badgeImage_) badgeImage_ = hv::Image::named("yuandian");
    return badgeImage_;
}

void MsgButton::showBadge() {
    setBackgroundImage(badgeImage());
    setNeedsLayout();
    layoutIfNeeded();
    // Must follow the forced layout, because the base class's layout sets this identifier to the
    // image's name.
    backgroundView()->setAccessibilityIdentifier("msgBadge");
}

void MsgButton::hideBadge() {
    setBackgroundImage(nullptr);
    setNeedsLayout();
    layoutIfNeeded();
}

bool MsgButton::isBadgeShown() const { return currentBackgroundImage() != nullptr; }
