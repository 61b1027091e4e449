/*
 * Declares a leave screen whose two tables are fed differently: leave records sit in a RecordList,
 * while the screen itself implements the table data source calls. The details and the holiday
 * balances have separate server paths and query methods, and their results are held apart, in
 * list_ and empHoliday_. The accessors expose this state read-only or as shared pointers to the
 * views.
 */
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "attendance/records/LeaveRecord.h"
#include "forms/model/EmpHoliday.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/lists/RecordList.h"

class FlatSegmentedControl;
class OfflineCover;
namespace hv {
class ScrollView;
}

// This year's leave on two pages: the leave records and the balances of the leave
// kinds, switched by a segment bar or by swiping. The screen is the balances' table's
// source; the records' table runs on a record list.
class LeaveOverviewViewController : public hv::ViewController, public hv::TableViewDataSource, public hv::TableViewDelegate {
public:
    static constexpr const char* kDetailsPath = "au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action";
    static constexpr const char* kHolidayPath = "au/employeeSearch_queryEmployeeHoliday.action";

    LeaveOverviewViewController();
    // Declared here and defined elsewhere because OfflineCover is only forward-declared: the
    // unique_ptr needs the complete type where it is destroyed.
    ~LeaveOverviewViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void reloadData();
    void queryDetails();
    void queryHoliday();
    void pageChange();
    void scrollViewDidScroll(hv::ScrollView& scroll) override;

    std::size_t numberOfSectionsInTableView(hv::TableView& table) override;
    std::size_t numberOfRowsInSection(hv::TableView& table, std::size_t section) override;
    std::string titleForHeaderInSection(hv::TableView& table, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    std::shared_ptr<FlatSegmentedControl> segControl() const { return segControl_; }
    std::shared_ptr<hv::ScrollView> scrollView() const { return scrollView_; }
    std::shared_ptr<hv::TableView> lavTableView() const { return lavTableView_; }
    std::shared_ptr<hv::TableView> staTableView() const { return staTableView_; }
    // Dereferences list_, so the list must have been created before this is called.
    const std::vector<LeaveRecord>& results() const { return list_->rows(); }
    // Has no value while no balances are held, so a caller must test it before reading.
    const std::optional<EmpHoliday>& empHoliday() const { return empHoliday_; }
    // Dereferences netView_, which must already be set.
    const OfflineCover& netView() const { return *netView_; }

private:
    std::shared_ptr<FlatSegmentedControl> segControl_;
    std::shared_ptr<hv::ScrollView> scrollView_;
    std::shared_ptr<hv::TableView> lavTableView_, staTableView_;
    std::shared_ptr<RecordList<LeaveRecord>> list_;
    std::optional<EmpHoliday> empHoliday_;
    std::unique_ptr<OfflineCover> netView_;
};
