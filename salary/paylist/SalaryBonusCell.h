#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// One row of the pay lists: a single text line.
class SalaryBonusCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "SalaryBonusCell";
    // A reusable cell of the table, else a new one.
    static std::shared_ptr<SalaryBonusCell> SalaryDetailCellWithTableView(hv::TableView& tableView);

    const char* kind() const override { return "SalaryBonusCell"; }
    void layoutSubviews() override;

    const std::shared_ptr<hv::Label>& keyLabel() const { return keyLabel_; }

    SalaryBonusCell();

private:
    std::shared_ptr<hv::Label> keyLabel_;
};
