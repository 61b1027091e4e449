#pragma once
#include <functional>
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace hv
class VoteItemLayout;

// One vote item: the tick circle and the item's text, and below it the item's
// picture (tap: full size), or, for an item with an article, its description and
// the button "查看". A cell laid out for one item shows only that item's parts.
class VoteItemCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "VotesTableViewCell";

    VoteItemCell();
    const char* kind() const override { return "VoteItemCell"; }
    static std::shared_ptr<VoteItemCell> votesTableViewCellWithTableView(hv::TableView& table);
    void setCellHeight(const VoteItemLayout& layout);
    void setChosen(bool chosen);

    std::shared_ptr<hv::ImageView> imgViewCircle, imgView;
    std::shared_ptr<hv::Label> titleLabel, descLabel;
    std::shared_ptr<hv::Button> quesArticalBtn;
    std::function<void()> btnClick, imgViewTap;

private:
    void show(const hv::ViewPtr& part, bool shown);
};
