#pragma once
#include <memory>
#include <optional>

#include "mall/records/WareComment.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// Every comment on one ware, ten at a time, newest answers appended; each appearance
// and each pull asks again from the first page.
class WareCommentsViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Business";
    static constexpr const char* kIdentifier = "WareComments";
    static constexpr const char* kListPath = "grouponNau/Shop_queryAllCommets.action";

    void setShopWareId(std::optional<long long> id) { shopWareId_ = id; }
    std::optional<long long> shopWareId() const { return shopWareId_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    RecordList<WareComment>& comments() { return *list_; }

private:
    std::optional<long long> shopWareId_;
    std::shared_ptr<RecordList<WareComment>> list_;
};
