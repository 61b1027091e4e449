#pragma once
#include <memory>
#include <vector>

#include "platform/ui/TableViewController.h"
#include "salary/rewards/DisciplineReport.h"
#include "ui/lists/RecordList.h"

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

    const std::vector<DisciplineReport>& rewardsArray() const { return list_->rows(); }
    const OfflineCover& netView() const { return *list_->offlineCover(); }

private:
    void detailArrived(const hv::Json& answer);

    std::shared_ptr<RecordList<DisciplineReport>> list_;
    std::shared_ptr<hv::ViewController> detail_;
};
