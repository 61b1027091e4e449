#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// One meal-card purchase: its time of day and its amount.
class ConsumeDetailCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "ConsumeDetailCell";
    static std::shared_ptr<ConsumeDetailCell> ConsumeDetailCellWithTableView(hv::TableView& tableView);
    static double cellRowHeight() { return 44; }

    const char* kind() const override { return "ConsumeDetailCell"; }
    // The purchase's server date text and the amount text to show.
    void setPurchase(const std::string& consumeTime, const std::string& paidMoney);
    void layoutSubviews() override;

    std::shared_ptr<hv::Label> constimeLabel, consMoneyLabel;
    std::string consumeTimeStr, paidMoneyStr;

    ConsumeDetailCell();
};
