#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
}

// A menu row: a round icon, the menu's name and a round badge.
class SubMenuCell : public hv::TableViewCell {
public:
    SubMenuCell();

    // A reusable cell of the table under "SubMenuCell", or a new one with a round,
    // white-bordered icon.
    static std::shared_ptr<SubMenuCell> SubMenuCellWithTableView(hv::TableView& tableView);

    std::shared_ptr<hv::ImageView> imgView() const { return imgView_.lock(); }
    std::shared_ptr<hv::Label> menuNameLabel() const { return menuNameLabel_.lock(); }
    std::shared_ptr<hv::Label> badgeLabel() const { return badgeLabel_.lock(); }

    void layoutSubviews() override;

private:
    std::weak_ptr<hv::ImageView> imgView_;
    std::weak_ptr<hv::Label> menuNameLabel_, badgeLabel_;
};
