#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "attendance/records/AttendanceRecord.h"
#include "attendance/records/LeaveRecord.h"
#include "attendance/records/OvertimeRecord.h"
#include "platform/ui/TableViewController.h"
#include "ui/bars/PeriodToolBar.h"
#include "ui/lists/RecordList.h"

class OfflineCover;

// The attendance counts of a month or a year: days worked, overtime hours by type,
// leave days by type and exceptions by kind, as the server counts them.
class StatisticViewController : public hv::TableViewController, public PeriodToolBarDelegate {
public:
    static constexpr const char* kCountPath = "au/employeeSearch_queryCountInfo.action";

    StatisticViewController();
    ~StatisticViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void statisticData(int year, int month);
    // Month statistics to year statistics and back.
    void change();

    void hvDateToolBarChange(PeriodToolBar& bar, int year, int month) override;
    void hvDateToolBarFrameChange(PeriodToolBar& bar, double newHeight) override;
    void hvDateToolBarYearChange(PeriodToolBar& bar, int year) override;

    // The days worked are the screen's section; overtime, leave and exceptions are
    // lists in sections 1 to 3, all from the one answer.
    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 4; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    const std::string& yearMonthType() const { return yearMonthType_; }
    const std::shared_ptr<PeriodToolBar>& toolBar() const { return toolBar_; }
    const std::string& firstDate() const { return firstDate_; }
    const std::string& lastDate() const { return lastDate_; }
    int currentYear() const { return currentYear_; }
    int currentMonth() const { return currentMonth_; }
    const OfflineCover& netView() const { return *netView_; }

private:
    void countsArrived(const hv::Json& answer);

    std::map<std::string, std::string> omsType_;
    std::string yearMonthType_ = "M";
    std::shared_ptr<PeriodToolBar> toolBar_;
    std::unique_ptr<OfflineCover> netView_;
    std::string firstDate_, lastDate_;
    int currentYear_ = 0, currentMonth_ = 0;
    std::shared_ptr<RecordList<OvertimeRecord>> omsList_;
    std::shared_ptr<RecordList<LeaveRecord>> lavDetails_;
    std::shared_ptr<RecordList<AttendanceRecord>> exceptions_;
    std::string workDayCount_;
};
