/*
 * Shows a purchase as a table row, time on the left and amount on the right. A table gets a row
 * from the factory, then passes the texts to setPurchase, which overwrites both labels, so a
 * reused row keeps nothing of its former purchase.
 */
#include "attendance/card/ConsumeDetailCell.h"

#include "core/ServerDate.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

ConsumeDetailCell::ConsumeDetailCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    constimeLabel = std::make_shared<hv::Label>();
    consMoneyLabel = std::make_shared<hv::Label>();
    consMoneyLabel->setTextAlignment(hv::TextAlignment::Right);
    contentView()->addSubview(constimeLabel);
    contentView()->addSubview(consMoneyLabel);
}

std::shared_ptr<ConsumeDetailCell> ConsumeDetailCell::ConsumeDetailCellWithTableView(hv::TableView& tableView) {
    // The cast gives null when there is no row to reuse or it is of another type; either way a new
    // row is made.
    auto cell = std::dynamic_pointer_cast<ConsumeDetailCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<ConsumeDetailCell>();
}

void ConsumeDetailCell::setPurchase(const std::string& consumeTime, const std::string& paidMoney) {
    consumeTimeStr = consumeTime;
    paidMoneyStr = paidMoney;
    constimeLabel->setText(ServerDate(consumeTime).timeOfDay());
    consMoneyLabel->setText(paidMoney);
}

void ConsumeDetailCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().width();
    // At a width of 320 the time spans 15 to 160 and the amount 160 to 305.
    constimeLabel->setFrame(hv::Rect(15, 7, width / 2 - 15, 30));
    consMoneyLabel->setFrame(hv::Rect(width / 2, 7, width / 2 - 15, 30));
}
