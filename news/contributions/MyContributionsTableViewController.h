#pragma once
#include <memory>
#include <vector>

#include "news/contributions/ContributeUserInfo.h"
#include "platform/ui/TableViewController.h"

class PagedList;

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

    void headerRereshing();
    void backHome();
    const std::vector<ContributeUserInfo>& records() const { return records_; }
    PagedList& paging() { return *paged_; }

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 130; }
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    bool canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&, hv::IndexPath) override {
        return "刪除";
    }
    void commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style, hv::IndexPath path) override;

private:
    std::vector<ContributeUserInfo> records_;
    std::shared_ptr<PagedList> paged_;
};
