/*
 * Shows attendance counts for a month or a whole year in four table sections. The period bar and
 * the mode button change the current period and then call statisticData, which turns it into a
 * date range and sends one request. Its answer goes to countsArrived, which feeds the work-day
 * count and three record lists. yearMonthType_ decides how the range is built, so it must be set
 * before a query.
 */
#include "attendance/stats/StatisticViewController.h"

#include <cstdio>

#include "core/CampusCalendar.h"
#include "core/BusyOverlay.h"
#include "ui/placeholders/OfflineCover.h"
#include "core/ServerRequest.h"
#include "attendance/stats/LeaveTypeTable.h"
#include "ui/lists/SalaryDetailCell.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace {
// The values are the table's section numbers; the lists below are bound to them, and the header
// titles follow them.
enum StatisticSection { kWorkDays = 0, kOvertime = 1, kLeave = 2, kExceptions = 3 };

// Sets the fonts as well as the texts on each use, since the cell comes from a helper shared with
// other tables.
std::shared_ptr<SalaryDetailCell> statisticCell(hv::TableView& table, const std::string& key, const std::string& value) {
    auto cell = SalaryDetailCell::SalaryDetailCellWithTableView(table);
    cell->keyLabel->setFont(hv::Font::boldSystemFontOfSize(16));
    cell->valueLabel->setFont(hv::Font::boldSystemFontOfSize(16));
    cell->keyLabel->setText(key);
    cell->valueLabel->setText(value);
    cell->setUserInteractionEnabled(false);
    return cell;
}
}  // namespace

StatisticViewController::StatisticViewController()
    : hv::TableViewController(hv::TableView::Style::Grouped) {
    setHidesBottomBarWhenPushed(true);
    setTitle("月度出勤統計");
}

StatisticViewController::~StatisticViewController() = default;

void StatisticViewController::viewDidLoad() {
    omsType_ = {{"1", "G1"}, {"2", "G2"}, {"3", "G3"}};
    yearMonthType_ = "M";
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "年度", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](auto&&...) { change(); })));
    // Reads the period when it is called, not when it is created, so it asks for the period then
    // selected.
    netView_ = std::make_unique<OfflineCover>(view(),
                                              hv::guarded(this, [this] { statisticData(currentYear_, currentMonth_); }));

    toolBar_ = PeriodToolBar::asTableHeader(*tableView(), "M");
    // The bar must exist first: its initial month and year become the screen's, and the first
    // query uses them.
    currentMonth_ = toolBar_->month();
    currentYear_ = toolBar_->year();
    toolBar_->setToolDelegate(hv::sharedFrom(this));

    // The three lists are handed their rows: countsArrived passes them the answer, and each has
    // its own rows key.
    omsList_ = RecordList<OvertimeRecord>::inSection(
        *this, kOvertime, {.rowsKey = "omsList90Dayslist", .emptyText = "暫無加班信息！", .handed = true});
    omsList_->cell = [this](hv::TableView& table, const OvertimeRecord& oms) -> hv::TableViewCellPtr {
        // Uses find so that an unknown type gets an empty caption and adds no entry to the map.
        auto it = omsType_.find(oms.typNo);
        return statisticCell(table, it == omsType_.end() ? "" : it->second, oms.wkCount + "小時");
    };
    lavDetails_ = RecordList<LeaveRecord>::inSection(
        *this, kLeave, {.rowsKey = "lavdetaillist", .emptyText = "暫無請假信息！", .handed = true});
    lavDetails_->cell = [](hv::TableView& table, const LeaveRecord& lav) -> hv::TableViewCellPtr {
        return statisticCell(table, LeaveTypeTable::text(lav.lavHld), lav.lavCount + "天");
    };
    exceptions_ = RecordList<AttendanceRecord>::inSection(
        *this, kExceptions, {.rowsKey = "atteemploymentlist", .emptyText = "暫無考勤異常信息！", .handed = true});
    exceptions_->cell = [](hv::TableView& table, const AttendanceRecord& att) -> hv::TableViewCellPtr {
        // The kinds come as "遲到,": without the final comma there is no caption.
        std::string kind = !att.alt.empty() && att.alt.back() == ',' ? att.alt.substr(0, att.alt.size() - 1) : "";
        return statisticCell(table, kind, att.exceptionCount + "次");
    };
}

// Asks again each time the screen appears, with the period last chosen.
void StatisticViewController::viewDidAppear(bool) { statisticData(currentYear_, currentMonth_); }

void StatisticViewController::statisticData(int year, int month) {
    char start[32], end[32];
    // In month mode February 2024 gives 2024/2/01 to 2024/2/29; in year mode the month is ignored
    // and 2024 gives 2024/01/01 to 2024/12/31.
    if (yearMonthType_ == "M") {
        std::snprintf(start, sizeof start, "%d/%d/01", year, month);
        std::snprintf(end, sizeof end, "%d/%d/%d", year, month, hv::Calendar().daysInMonth(year, month));
    } else {
        std::snprintf(start, sizeof start, "%d/01/01", year);
        std::snprintf(end, sizeof end, "%d/12/31", year);
    }
    auto asked = ServerRequest::get(kCountPath)
                     .query("startDateStr", start)
                     .query("endDateStr", end)
                     .busy(BusyOverlay::kQueryText)
                     .needsNetwork(*netView_)
                     .loginOnExpiry()
                     .send(this, &StatisticViewController::countsArrived);
    // The stored range changes only for a request that went out; otherwise the previous dates
    // stay.
    if (!asked.sent()) return;
    firstDate_ = start;
    lastDate_ = end;
}

void StatisticViewController::countsArrived(const hv::Json& answer) {
    workDayCount_ = hv::jsonText(answer, "workDayCount");
    omsList_->show(answer);
    lavDetails_->show(answer);
    exceptions_->show(answer);
}

void StatisticViewController::change() {
    // The mode is switched before the query in both branches, because statisticData reads it to
    // build the range.
    if (yearMonthType_ == "M") {
        yearMonthType_ = "Y";
        toolBar_->setType("Y");
        toolBar_->labelButton()->setTitle(std::to_string(currentYear_) + "年");
        setTitle("年度出勤統計");
        navigationItem().rightBarButtonItem()->setTitle("月度");
        toolBar_->pickerView()->reloadAllComponents();
        // The 1 has no effect on a yearly range, and currentMonth_ keeps its value here.
        statisticData(currentYear_, 1);
    } else {
        yearMonthType_ = "M";
        toolBar_->setType("M");
        // The bar's years are the campus's, so this year is the campus's too.
        auto today = CampusCalendar::today();
        // Returning to months picks the current month for this year and December for another: if
        // today is in May 2024, 2024 gives 5 and 2023 gives 12.
        int month = currentYear_ == today.year ? today.month : 12;
        currentMonth_ = month;
        toolBar_->setMonth(month);
        toolBar_->labelButton()->setTitle(std::to_string(currentYear_) + "年" + std::to_string(month) + "月");
        setTitle("月度出勤統計");
        navigationItem().rightBarButtonItem()->setTitle("年度");
        toolBar_->pickerView()->reloadAllComponents();
        statisticData(currentYear_, month);
    }
    toolBar_->layoutSubviews();
}

void StatisticViewController::hvDateToolBarChange(PeriodToolBar&, int year, int month) {
    currentMonth_ = month;
    currentYear_ = year;
    statisticData(year, month);
}

// Sets the month to 1 as well, unlike the switch to year mode in change.
void StatisticViewController::hvDateToolBarYearChange(PeriodToolBar&, int year) {
    currentYear_ = year;
    currentMonth_ = 1;
    statisticData(year, 1);
}

void StatisticViewController::hvDateToolBarFrameChange(PeriodToolBar& bar, double newHeight) {
    auto table = tableView();
    // Position and width come from the present header, or from the bar itself when the table has
    // none; only the height is new.
    hv::Rect f = table->tableHeaderView() ? table->tableHeaderView()->frame() : bar.frame();
    bar.setFrame(hv::Rect(f.x(), f.y(), f.width(), newHeight));
    // Hands the resized bar to the table again, so that the header is set with its new height.
    table->setTableHeaderView(hv::sharedFrom(&bar));
}

std::string StatisticViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    switch (section) {
        case kOvertime: return "加班統計";
        case kLeave: return "請假統計";
        case kExceptions: return "考勤異常統計";
        // The work-day section has no title.
        default: return {};
    }
}

hv::TableViewCellPtr StatisticViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath) {
    // The index path is ignored, as the only row built here is the work-day count; before an
    // answer, or without a count in it, the row reads "0天".
    return statisticCell(table, "出勤統計", (workDayCount_.empty() ? "0" : workDayCount_) + "天");
}
