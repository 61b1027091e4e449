#pragma once
#include <memory>
#include <vector>

#include "news/contributions/ContributeUserInfo.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// The employee's own contributions, ten at a time; a row opens its form, and open or
// refused contributions are swiped away.
class MyContributionsTableViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "MineHistoryTabVC";
    static constexpr const char* kPath = "hr/Contribute_queryContributeRecordByEmpNo.action";
    static constexpr const char* kDeletePath = "hr/Contribute_delContributeInfo.action";

    MyContributionsTableViewController();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void headerRefreshing();
    void backHome();
    const std::vector<ContributeUserInfo>& records() const { return list_->rows(); }
    PagedList& paging() { return list_->paging(); }

    // The empty row is as tall as a record's.
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 130; }
    bool canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&, hv::IndexPath) override {
        return "刪除";
    }
    void commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style, hv::IndexPath path) override;

private:
    void openForm(const ContributeUserInfo& record);

    std::shared_ptr<RecordList<ContributeUserInfo>> list_;
};
