#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// One year of an insurance account's payments: the year and the amount.
class InsuranceYearlyPaidCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "InsuranceYearlyPaidCell";
    static std::shared_ptr<InsuranceYearlyPaidCell> cellWithTableView(hv::TableView& tableView);

    InsuranceYearlyPaidCell();
    const char* kind() const override { return "InsuranceYearlyPaidCell"; }
    void layoutSubviews() override;

    std::shared_ptr<hv::Label> yearLabel, moneyLabel;
};
