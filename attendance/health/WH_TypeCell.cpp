/*
 * Supplies a reusable single-label row with a disclosure arrow, laid out again whenever the cell's
 * size changes.
 */
#include "attendance/health/WH_TypeCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

WH_TypeCell::WH_TypeCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setAccessoryType(AccessoryType::DisclosureIndicator);
    TypeLabel = std::make_shared<hv::Label>();
    contentView()->addSubview(TypeLabel);
}

std::shared_ptr<WH_TypeCell> WH_TypeCell::whTypeCellWithTableView(hv::TableView& tableView) {
    // Null from an empty queue or from a foreign cell class leads to the same result, a newly made
    // cell.
    auto cell = std::dynamic_pointer_cast<WH_TypeCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<WH_TypeCell>();
}

void WH_TypeCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    TypeLabel->setFrame(hv::Rect(15, 5, contentView()->bounds().width() - 30, 30));
}
