#pragma once
#include <memory>
#include <vector>

#include "platform/ui/TableViewController.h"
#include "salary/rewards/DisciplineReport.h"

class BusyOverlay;
class OfflineCover;

// The reward and punishment decisions published about the employee, one section
// each under its effective date; a row opens the decision in full.
class RewardsTableViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "Rewards";
    static constexpr const char* kListPath = "au/employeeSearch_queryEmpDisReportPubs.action";
    static constexpr const char* kDetailPath = "au/employeeSearch_queryEmpDisReportDetail.action";

    RewardsTableViewController();
    ~RewardsTableViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void queryData();
    void queryDetail(const DisciplineReport& report);

    std::size_t numberOfSectionsInTableView(hv::TableView&) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;

    const std::vector<DisciplineReport>& rewardsArray() const { return rewardsArray_; }
    const OfflineCover& netView() const { return *netView_; }

private:
    std::vector<DisciplineReport> rewardsArray_;
    std::unique_ptr<OfflineCover> netView_;
    std::shared_ptr<BusyOverlay> busy_;
    std::shared_ptr<hv::ViewController> detail_;
};
