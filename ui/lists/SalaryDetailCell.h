#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// A row of a caption on the left and its value on the right.
class SalaryDetailCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "SalaryDetailCell";
    // A reusable cell of the table, else a new one.
    static std::shared_ptr<SalaryDetailCell> SalaryDetailCellWithTableView(hv::TableView& tableView);
    // A fixed row of a screen's own (not reused, not selectable) with this caption.
    static std::shared_ptr<SalaryDetailCell> captioned(const std::string& caption);

    const char* kind() const override { return "SalaryDetailCell"; }
    void layoutSubviews() override;

    std::shared_ptr<hv::Label> keyLabel, valueLabel;

    SalaryDetailCell();
};
