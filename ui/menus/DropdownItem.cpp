/*
 * Sets up a tappable title with an arrow beside it and reports taps as control events. The label
 * and the picture are created on first access, so setup, layout and callers can reach them in any
 * order. layoutSubviews measures both, narrows the title if space is short and places the pair
 * around the item's middle.
 */
#include "ui/menus/DropdownItem.h"

#include <algorithm>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextMetrics.h"

DropdownItem::DropdownItem(hv::Rect frame) : hv::Control(frame) {
    // A tap sends TouchUpInside, as a button's does. The recogniser lives in this
    // item, so it may hold the item plainly.
    addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>([this](hv::GestureRecognizer&) {
        if (isEnabled()) sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
    }));
}

std::shared_ptr<DropdownItem> DropdownItem::initWithFrame(hv::Rect frame, const std::string& title,
                                                          hv::ImagePtr image) {
    auto item = hv::View::make<DropdownItem>(frame);
    item->setBackgroundColor(hv::Color::white());
    item->addSubview(item->titleLabel());
    item->addSubview(item->imageView());
    item->titleLabel()->setText(title);
    item->imageView()->setImage(std::move(image));
    return item;
}

const std::shared_ptr<hv::Label>& DropdownItem::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<hv::Label>();
        titleLabel_->setFont(hv::Font::systemFontOfSize(kTitleFontSize));
        titleLabel_->setTextColor(hv::Color::rgb(0x44, 0x44, 0x44));
    }
    return titleLabel_;
}

const std::shared_ptr<hv::ImageView>& DropdownItem::imageView() {
    if (!imageView_) imageView_ = std::make_shared<hv::ImageView>();
    return imageView_;
}

void DropdownItem::layoutSubviews() {
    auto& label = titleLabel();
    auto& arrow = imageView();
    hv::Size t = hv::TextMetrics::sizeOfText(label->text(), label->font(), 0, 1);
    // An item without a picture counts its arrow as 0 by 0, leaving more room for the title.
    hv::Size a = arrow->image() ? arrow->image()->size() : hv::Size{};
    double W = frame().width(), H = frame().height();
    // With W at 120 and an arrow 10 wide the title gets at most 120 - 10 - 25 = 85. The outer max
    // keeps the width from turning negative in a very narrow item.
    double titleWidth = std::max(0.0, std::min(t.width, W - a.width - 25));
    size_ = {a.width + titleWidth, std::max(t.height, a.height)};
    // A title 60 wide with that arrow gives x = (120 - 70) / 2 = 25, and the arrow starts at 25 +
    // 60 + 5 = 90.
    double x = (W - size_.width) / 2, y = (H - size_.height) / 2;
    label->setFrame(hv::Rect(x, y, titleWidth, t.height));
    arrow->setFrame(hv::Rect(x + titleWidth + 5, y + (size_.height - a.height) / 2, a.width, a.height));
}
