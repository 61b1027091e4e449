#pragma once
#include <memory>
#include <string>

#include "mall/records/OrderInfo.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// The employee's mall orders of one state ("tag": "1" to pay, "2" to use, "3" used,
// "5" refunds), ten a page, newest first, a card each; asked again from page 1 each
// time the list shows. A card opens the order's detail; its button pays (the payment
// code), shows the consumption code or opens the comment form.
class MyOrdersViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "myOrders";
    static constexpr const char* kListPath = "grouponAu/MyOrder_queryOrders.action";

    MyOrdersViewController();
    ~MyOrdersViewController() override;

    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& tag() const { return tag_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::vector<OrderInfo>& results() const { return list_->rows(); }

    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 15; }

private:
    void openDetail(const OrderInfo& order);
    void actOn(const OrderInfo& order);

    std::string tag_;
    std::shared_ptr<RecordList<OrderInfo>> list_;
};
