#pragma once
#include "ui/controls/FixedRectButton.h"

// A button with its title on the left and a small image on the right.
class TrailingImageButton : public FixedRectButton {
public:
    using FixedRectButton::FixedRectButton;
    hv::Rect backgroundRect(hv::Rect) const override { return {20, 0, 8, 8}; }
    hv::Rect titleRect(hv::Rect b) const override { return {10, 0, b.width() - 23, 28}; }
    hv::Rect imageRect(hv::Rect b) const override { return {b.width() - 20, 6, 15, 15}; }
};
