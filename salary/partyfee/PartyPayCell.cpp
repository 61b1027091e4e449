/*
 * Shows one party fee payment: quarter and amount on the first line, payment date below. The
 * constructor creates the labels, setPartyPayment() fills them, and layoutSubviews() places them
 * whenever the cell is laid out.
 */
#include "salary/partyfee/PartyPayCell.h"

#include <cstdio>

#include "core/ServerDate.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {

// An amount as decimal text: whole amounts without a point, others as short as exact.
std::string partyDecimalText(double value) {
    char text[64];
    // Trailing zeros are dropped, so 12.50 gives "12.5" and 30 gives "30".
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace

PartyPayCell::PartyPayCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    payQuarter = std::make_shared<hv::Label>();
    payMoney = std::make_shared<hv::Label>();
    payTime = std::make_shared<hv::Label>();
    payMoney->setTextAlignment(hv::TextAlignment::Right);
    payTime->setTextColor(hv::Color::gray());
    for (const auto& label : {payQuarter, payMoney, payTime}) contentView()->addSubview(label);
    setSelectionStyle(SelectionStyle::None);
}

std::shared_ptr<PartyPayCell> PartyPayCell::partyPayCellWithTableView(hv::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<PartyPayCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    // Creates a cell when the queue has none of this type.
    return cell ? cell : std::make_shared<PartyPayCell>();
}

void PartyPayCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    payQuarter->setFrame(hv::Rect(15, 15, width / 2 - 15, 30));
    payMoney->setFrame(hv::Rect(width / 2, 15, width / 2 - 15, 30));
    // The date ends at 51 + 30 = 81, so a lower row would not hold it.
    payTime->setFrame(hv::Rect(15, 51, width - 30, 30));
}

void PartyPayCell::setPartyPayment(const PartyPayment& payment) {
    partyPayment_ = payment;
    // Absent numbers count as 0.
    const auto whole = [](std::optional<double> v) { return std::to_string(hv::clampedInteger<long long>(v.value_or(0))); };
    // Year 2024 and season 2 give "2024年2季度".
    payQuarter->setText(whole(payment.payYear) + "年" + whole(payment.paySeason) + "季度");
    // A missing amount reads "0元".
    payMoney->setText(partyDecimalText(payment.money.value_or(0)) + "元");
    payTime->setText(ServerDate::reformat(payment.createDate, "yyyy年MM月dd日"));
}
