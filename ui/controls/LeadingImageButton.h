#pragma once
#include "ui/controls/FixedRectButton.h"

// A button with a small image on the left of its title.
class LeadingImageButton : public FixedRectButton {
public:
    using FixedRectButton::FixedRectButton;
    bool isSelected = false;  // the host's flag; drawing ignores it
    hv::Rect backgroundRect(hv::Rect) const override { return {20, 0, 8, 8}; }
    hv::Rect titleRect(hv::Rect) const override { return {18, 0, 45, 28}; }
    hv::Rect imageRect(hv::Rect) const override { return {0, 6, 15, 15}; }
};
