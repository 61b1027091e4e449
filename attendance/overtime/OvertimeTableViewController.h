#pragma once
#include <memory>
#include <string>
#include <vector>

#include "attendance/records/LeaveRecord.h"
#include "attendance/records/OvertimeRecord.h"
#include "platform/ui/TableViewController.h"
#include "ui/bars/PeriodToolBar.h"
#include "ui/lists/RecordList.h"

class OfflineCover;

// A month's overtime records, one section each, closed by the month's reported total
// less the shift-adjustment hours of the leave records that come with them.
class OvertimeTableViewController : public hv::TableViewController, public PeriodToolBarDelegate {
public:
    static constexpr const char* kMonthPath = "au/employeeSearch_queryOverTimeByEmpNoAndMonth.action";

    // The total line under the list and its bold font size.
    struct TotalLine {
        std::string text;
        double fontSize = 15;
    };
    // The total of the last record less 8 hours per leave day, in exact hundredths.
    static TotalLine totalLine(const std::vector<OvertimeRecord>& results, const std::vector<LeaveRecord>& lavArray);

    OvertimeTableViewController();
    ~OvertimeTableViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void queryDataByYear(int year, int month);
    void hvDateToolBarChange(PeriodToolBar& bar, int year, int month) override;
    void hvDateToolBarFrameChange(PeriodToolBar& bar, double newHeight) override;

    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 34; }
    std::optional<double> heightForFooterInSection(hv::TableView& table, std::size_t section) override;
    hv::ViewPtr viewForFooterInSection(hv::TableView& table, std::size_t section) override;

    const std::vector<OvertimeRecord>& results() const { return list_->rows(); }
    const std::vector<LeaveRecord>& lavArray() const { return lavArray_; }
    int currentYear() const { return currentYear_; }
    int currentMonth() const { return currentMonth_; }
    const std::shared_ptr<PeriodToolBar>& toolBar() const { return toolBar_; }
    const OfflineCover& netView() const { return *netView_; }

private:
    void monthArrived(const hv::Json& answer);

    std::unique_ptr<OfflineCover> netView_;
    std::shared_ptr<RecordList<OvertimeRecord>> list_;
    std::vector<LeaveRecord> lavArray_;
    int currentYear_ = 0, currentMonth_ = 0;
    std::shared_ptr<PeriodToolBar> toolBar_;
};
