/*
 * Keeps the rows of a detail screen as ready cells instead of recycling them: addRow appends one
 * and hands back its value label, and the table gets the same cells by index, or null past the
 * last row.
 */
#include "salary/paylist/StaticRowsTableViewController.h"

#include "ui/lists/SalaryDetailCell.h"
#include "platform/ui/Label.h"

hv::TableViewCellPtr StaticRowsTableViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return path.row < rows_.size() ? rows_[path.row] : nullptr;
}

std::shared_ptr<hv::Label> StaticRowsTableViewController::addRow(const std::string& caption) {
    auto cell = SalaryDetailCell::captioned(caption);
    cell->setUserInteractionEnabled(false);  // a caption and its value: nothing to tap
    rows_.push_back(cell);
    return cell->valueLabel;
}
