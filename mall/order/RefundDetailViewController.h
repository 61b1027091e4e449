#pragma once
#include <string>

#include "platform/ui/TableViewController.h"

// A refund's amount and the way it goes back ("1": the payment account); read-only.
// No expected date is known, so its row stays empty.
class RefundDetailViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "refundDetailTVC";

    RefundDetailViewController();
    void setRefundMoney(std::string money) { refundMoney_ = std::move(money); }
    void setRefundRoute(std::string route) { refundRoute_ = std::move(route); }

    void viewDidLoad() override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 3; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    std::string refundMoney_, refundRoute_;
};
