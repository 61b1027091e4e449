#include "mall/order/RefundDetailViewController.h"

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
    static const char* const kTitles[] = {"退款金額", "退款方式", "預計到賬時間"};
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Value1, "refundDetailRow");
    cell->textLabel()->setText(kTitles[path.row]);
    std::string value;
    if (path.row == 0) value = refundMoney_;
    else if (path.row == 1) value = refundRoute_ == "1" ? "支付寶支付帳戶" : "原路退回";
    cell->detailTextLabel()->setText(value);
    return cell;
}
