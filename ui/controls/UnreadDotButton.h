#pragma once
#include <memory>

#include "platform/ui/Image.h"
#include "ui/controls/FixedRectButton.h"

// A small icon button with its title under the icon and a dot at the icon's upper
// right while something is unread (home page, learning page, matchmaking bar).
class UnreadDotButton : public FixedRectButton {
public:
    // The home page's message button: a 30 x 30 envelope.
    UnreadDotButton();
    explicit UnreadDotButton(hv::Rect frame);

    // The dot, made on first use from the image "yuandian".
    const hv::ImagePtr& badgeImage();
    void showBadge();
    void hideBadge();
    bool isBadgeShown() const;

    hv::Rect backgroundRect(hv::Rect) const override { return {20, 0, 8, 8}; }
    hv::Rect titleRect(hv::Rect) const override { return {0, 17, 24, 16}; }
    hv::Rect imageRect(hv::Rect) const override { return {5, 0, 16, 16}; }

private:
    hv::ImagePtr badgeImage_;
};
