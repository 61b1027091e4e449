#pragma once
#include <memory>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

// A label of the shop pages in the system font of `size` points and `color`.
inline std::shared_ptr<hv::Label> shopLabel(hv::Rect frame, double size, hv::Color color) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(size));
    label->setTextColor(color);
    return label;
}
