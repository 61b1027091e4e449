/*
 * Shows a year on the left and its amount on the right. The creator fills the two public labels,
 * and layoutSubviews() places them from the current width.
 */
#include "salary/insurance/InsuranceYearlyPaidCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

InsuranceYearlyPaidCell::InsuranceYearlyPaidCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    yearLabel = std::make_shared<hv::Label>();
    moneyLabel = std::make_shared<hv::Label>();
    moneyLabel->setTextAlignment(hv::TextAlignment::Right);
    contentView()->addSubview(yearLabel);
    contentView()->addSubview(moneyLabel);
}

std::shared_ptr<InsuranceYearlyPaidCell> InsuranceYearlyPaidCell::cellWithTableView(hv::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<InsuranceYearlyPaidCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    // A null or differently typed cell from the queue leads to a new one.
    return cell ? cell : std::make_shared<InsuranceYearlyPaidCell>();
}

void InsuranceYearlyPaidCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().width();
    // At a width of 320 the year spans 15 to 160 and the amount 160 to 305. Vertically, 7 + 30 + 7
    // fills a 44-high row.
    yearLabel->setFrame(hv::Rect(15, 7, width / 2 - 15, 30));
    moneyLabel->setFrame(hv::Rect(width / 2, 7, width / 2 - 15, 30));
}
