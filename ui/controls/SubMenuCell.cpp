/*
 * Builds a menu row with fixed positions for icon, name and badge, and hands out reused rows
 * before making new ones. The icon is rounded once, when the factory makes the cell, while the
 * badge is rounded at each layout. A cell built by the constructor alone keeps a square icon.
 */
#include "ui/controls/SubMenuCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

SubMenuCell::SubMenuCell() : hv::TableViewCell(hv::TableViewCell::Style::Default, "SubMenuCell") {
    auto icon = std::make_shared<hv::ImageView>(hv::Rect(15, 7, 30, 30));
    auto name = std::make_shared<hv::Label>(hv::Rect(55, 7, 200, 30));
    auto badge = std::make_shared<hv::Label>(hv::Rect(265, 12, 20, 20));
    badge->setTextAlignment(hv::TextAlignment::Center);
    badge->setFont(hv::Font::systemFontOfSize(11));
    contentView()->addSubview(icon);
    contentView()->addSubview(name);
    contentView()->addSubview(badge);
    imgView_ = icon;
    menuNameLabel_ = name;
    badgeLabel_ = badge;
}

std::shared_ptr<SubMenuCell> SubMenuCell::SubMenuCellWithTableView(hv::TableView& tableView) {
    // The identifier must match the one given in the constructor. A reused cell comes back as it
    // was, so the caller has to set its contents again.
    if (auto reused = std::dynamic_pointer_cast<SubMenuCell>(tableView.dequeueReusableCellWithIdentifier("SubMenuCell")))
        return reused;
    auto cell = std::make_shared<SubMenuCell>();
    if (auto icon = cell->imgView()) {
        icon->setCornerRadius(icon->frame().width() / 2);
        icon->setClipsToBounds(true);
        icon->setBorderWidth(3);
        icon->setBorderColor(hv::Color::white());
    }
    return cell;
}

void SubMenuCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    if (auto badge = badgeLabel()) {
        // Half the current width, 10 for the 20 point badge, so it stays round if its frame is
        // changed.
        badge->setCornerRadius(badge->frame().width() / 2);
        badge->setClipsToBounds(true);
    }
}
