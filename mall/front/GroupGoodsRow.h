#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv
struct GroupGoods;

// Group goods in a mall list: picture, name, price, deposit, buyers and deadline.
class GroupGoodsRow : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "GroupOnTableViewCell";
    static constexpr double kHeight = 100;

    GroupGoodsRow();
    // A reused row of the table, else a new one.
    static std::shared_ptr<GroupGoodsRow> groupGoodsRowWithTableView(hv::TableView& table);
    void setGroupGoods(const GroupGoods& goods);

    const std::shared_ptr<hv::ImageView>& goodsPhoto() const { return goodsPhoto_; }
    const std::shared_ptr<hv::Label>& goodsName() const { return goodsName_; }
    const std::shared_ptr<hv::Label>& goodsPrice() const { return goodsPrice_; }
    const std::shared_ptr<hv::Label>& prepaid() const { return prepaid_; }
    const std::shared_ptr<hv::Label>& payNum() const { return payNum_; }
    const std::shared_ptr<hv::Label>& expire() const { return expire_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<hv::ImageView> goodsPhoto_;
    std::shared_ptr<hv::Label> goodsName_, goodsPrice_, prepaid_, payNum_, expire_;
};
