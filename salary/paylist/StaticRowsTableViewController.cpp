#include "salary/paylist/StaticRowsTableViewController.h"

#include "attendance/stats/SalaryDetailCell.h"
#include "platform/ui/Label.h"

hv::TableViewCellPtr StaticRowsTableViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return path.row < rows_.size() ? rows_[path.row] : nullptr;
}

std::shared_ptr<hv::Label> StaticRowsTableViewController::addRow(const std::string& caption) {
    auto cell = std::make_shared<SalaryDetailCell>();
    cell->keyLabel->setText(caption);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    rows_.push_back(cell);
    return cell->valueLabel;
}
