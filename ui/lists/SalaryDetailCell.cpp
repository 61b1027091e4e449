/*
 * Gives a table row two labels side by side, each taking half of the content view less a margin;
 * apart from the caption that captioned sets, filling the labels is left to the caller.
 */
#include "ui/lists/SalaryDetailCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

SalaryDetailCell::SalaryDetailCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    keyLabel = std::make_shared<hv::Label>();
    valueLabel = std::make_shared<hv::Label>();
    valueLabel->setTextAlignment(hv::TextAlignment::Right);
    contentView()->addSubview(keyLabel);
    contentView()->addSubview(valueLabel);
}

std::shared_ptr<SalaryDetailCell> SalaryDetailCell::SalaryDetailCellWithTableView(hv::TableView& tableView) {
    // The cast gives null for no cell as well as for a cell of another class, and both cases end
    // in a new one.
    auto cell = std::dynamic_pointer_cast<SalaryDetailCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<SalaryDetailCell>();
}

std::shared_ptr<SalaryDetailCell> SalaryDetailCell::captioned(const std::string& caption) {
    auto cell = std::make_shared<SalaryDetailCell>();
    cell->keyLabel->setText(caption);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

void SalaryDetailCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().width();
    // With a width of 320 the caption spans 15 to 160 and the value 160 to 305.
    keyLabel->setFrame(hv::Rect(15, 7, width / 2 - 15, 30));
    valueLabel->setFrame(hv::Rect(width / 2, 7, width / 2 - 15, 30));
}
