#pragma once
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/TableViewController.h"

struct OrderInfo;

// A refund's amount, the way it goes back ("1": the payment account) and the day it was
// made; read-only. Opened from a refunded order, whose refund the shop's till made.
class RefundDetailViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "refundDetailTVC";

    RefundDetailViewController();
    void setRefundMoney(std::string money) { refundMoney_ = std::move(money); }
    void setRefundRoute(std::string route) { refundRoute_ = std::move(route); }
    // The day shown, "yyyy年MM月dd日"; the row stays empty without one.
    void setRefundDate(std::string day) { refundDate_ = std::move(day); }
    // What the page shows of a refunded order: its total, back the way it was paid, on
    // the day of the refund.
    static hv::Json valuesFor(const OrderInfo& order);

    void viewDidLoad() override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 3; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    std::string refundMoney_, refundRoute_, refundDate_;
};
