/*
 * Provides the one-line row that names a type, with a disclosure arrow, and reuses a queued cell
 * where the table has one.
 */
#include "attendance/health/HealthCheckTypeCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

HealthCheckTypeCell::HealthCheckTypeCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setAccessoryType(AccessoryType::DisclosureIndicator);
    TypeLabel = std::make_shared<hv::Label>();
    contentView()->addSubview(TypeLabel);
}

std::shared_ptr<HealthCheckTypeCell> HealthCheckTypeCell::whTypeCellWithTableView(hv::TableView& tableView) {
    // A queued cell of another class casts to null and is passed over for a new one.
    auto cell = std::dynamic_pointer_cast<HealthCheckTypeCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<HealthCheckTypeCell>();
}

void HealthCheckTypeCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    // The margins of 5 above and below make the label fill a row of 40.
    TypeLabel->setFrame(hv::Rect(15, 5, contentView()->bounds().width() - 30, 30));
}
