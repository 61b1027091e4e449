#pragma once
#include <memory>
#include <string>

#include "mall/records/BonusGoodsInfo.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// The employee's draws in one state, ten a page, a section each, reloaded from page 1
// each time the list shows: "2" those still on sale (buy more, look at the draw), "3"
// the announced ones (the winner and the winning number).
class MyDrawsViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "myTreasure";
    static constexpr const char* kListPath = "/grouponAu/MyOrder_queryBonusOrders.action";
    static constexpr const char* kOnSale = "2";
    static constexpr const char* kAnnounced = "3";

    MyDrawsViewController();
    ~MyDrawsViewController() override;

    void setStateTag(std::string stateTag) { stateTag_ = std::move(stateTag); }
    const std::string& stateTag() const { return stateTag_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void addMore(const BonusGoodsInfo& draw);
    void checkDetails(const BonusGoodsInfo& draw);

    const std::vector<BonusGoodsInfo>& results() const { return list_->rows(); }

    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 1; }
    std::optional<double> heightForFooterInSection(hv::TableView&, std::size_t) override { return 20; }

private:
    std::string stateTag_ = kOnSale;
    std::shared_ptr<RecordList<BonusGoodsInfo>> list_;
};
