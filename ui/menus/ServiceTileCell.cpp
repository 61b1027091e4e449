/*
 * Builds a collection cell in code: the constructor creates the three subviews once, and
 * layoutSubviews() places them from the current bounds.
 */
#include "ui/menus/ServiceTileCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

ServiceTileCell::ServiceTileCell(hv::Rect frame) : hv::CollectionViewCell(frame) {
    imgView = std::make_shared<hv::ImageView>();
    nameLabel = std::make_shared<hv::Label>();
    nameLabel->setFont(hv::Font::systemFontOfSize(13));
    nameLabel->setTextAlignment(hv::TextAlignment::Center);
    badgeLabel = std::make_shared<hv::Label>();
    badgeLabel->setFont(hv::Font::systemFontOfSize(10));
    badgeLabel->setTextAlignment(hv::TextAlignment::Center);
    badgeLabel->setTextColor(hv::Color::white());
    badgeLabel->setBackgroundColor(hv::Color::red());
    badgeLabel->setClipsToBounds(true);
    contentView()->addSubview(imgView);
    contentView()->addSubview(nameLabel);
    // Added after the picture, so the badge is drawn over the corner it overlaps.
    contentView()->addSubview(badgeLabel);
}

void ServiceTileCell::registerNib() {
    hv::NibRegistry::registerNib(kNibName, [] { return std::make_shared<ServiceTileCell>(); });
}

void ServiceTileCell::layoutSubviews() {
    hv::CollectionViewCell::layoutSubviews();
    const auto size = bounds().size;
    // Centred: at the default width of 85 the picture spans x 20.5 to 64.5.
    imgView->setFrame({(size.width - 44) / 2, 4, 44, 44});
    nameLabel->setFrame({0, 52, size.width, 20});
    // Measured from the middle, so the badge follows the picture: at width 85 it spans x 56.5 to
    // 74.5, across the picture's right edge.
    badgeLabel->setFrame({size.width / 2 + 14, 2, 18, 18});
    badgeLabel->setCornerRadius(9);  // circular
}
