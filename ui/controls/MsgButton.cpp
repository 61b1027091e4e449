#include "ui/controls/MsgButton.h"

#include "platform/ui/Image.h"

MsgButton::MsgButton() : hv::Button(hv::Button::Type::Custom) {
    setFrame({0, 0, 30, 30});
    setImage(hv::Image::named("msg"));
    setAccessibilityIdentifier("msgBtn");
}

void MsgButton::showBadge() {
    if (!badge_) {
        badge_ = std::make_shared<hv::View>(hv::Rect{22, 2, 8, 8});
        badge_->setBackgroundColor(hv::Color::red());
        badge_->setCornerRadius(4);
        badge_->setAccessibilityIdentifier("msgBadge");
    }
    if (!badge_->superview()) addSubview(badge_);
}

void MsgButton::hideBadge() {
    if (badge_) badge_->removeFromSuperview();
}

bool MsgButton::isBadgeShown() const { return badge_ && badge_->superview(); }
