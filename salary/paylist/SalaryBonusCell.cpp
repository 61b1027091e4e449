/*
 * Builds and recycles the one-label row of the pay lists. Text and colour are left to the caller,
 * who must set both each time, since a recycled cell may still carry those of another row.
 */
#include "salary/paylist/SalaryBonusCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

SalaryBonusCell::SalaryBonusCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    keyLabel_ = std::make_shared<hv::Label>();
    contentView()->addSubview(keyLabel_);
}

std::shared_ptr<SalaryBonusCell> SalaryBonusCell::SalaryDetailCellWithTableView(hv::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<SalaryBonusCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<SalaryBonusCell>();
}

void SalaryBonusCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    keyLabel_->setFrame(hv::Rect(15, 7, contentView()->bounds().width() - 30, 30));
}
