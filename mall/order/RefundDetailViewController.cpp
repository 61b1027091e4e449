/*
 * Shows three title and value rows from texts handed in beforehand, and also prepares those texts
 * from an order. The values are finished strings by the time a row is built, so the cells only
 * choose among them.
 */
#include "mall/order/RefundDetailViewController.h"

#include "core/Money.h"
#include "core/ServerDate.h"
#include "mall/records/OrderInfo.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

RefundDetailViewController::RefundDetailViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setHidesBottomBarWhenPushed(true);
}

void RefundDetailViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("退款詳情");
    tableView()->setAllowsSelection(false);
}

hv::TableViewCellPtr RefundDetailViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    static const char* const kTitles[] = {"退款金額", "退款方式", "退款日期"};
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Value1, "refundDetailRow");
    // The row indexes the titles directly, so the row count in the header must not exceed the
    // three entries here.
    cell->textLabel()->setText(kTitles[path.row]);
    std::string value;
    if (path.row == 0) value = refundMoney_;
    else if (path.row == 1) value = refundRoute_ == "1" ? "支付寶支付帳戶" : "原路退回";
    else value = refundDate_;
    cell->detailTextLabel()->setText(value);
    return cell;
}

// A missing total counts as 0. Route "2" reads as "原路退回", because the row singles out only "1".
hv::Json RefundDetailViewController::valuesFor(const OrderInfo& order) {
    return hv::Json{{"refundMoney", Money::fromValue(order.totalPrice.value_or(0)).text() + "元"},
                    {"refundRoute", "2"},
                    {"refundDate", ServerDate::reformat(order.payBackDate, "yyyy年MM月dd日")}};
}
