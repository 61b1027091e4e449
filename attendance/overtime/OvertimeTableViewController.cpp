#include "attendance/overtime/OvertimeTableViewController.h"

#include "attendance/common/BusyOverlay.h"
#include "attendance/common/MoneyCents.h"
#include "attendance/common/OfflineCover.h"
#include "attendance/common/RecordDates.h"
#include "attendance/common/RecordQuery.h"
#include "attendance/overtime/OvertimeWorkCell.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/placeholders/NoDataCell.h"

OvertimeTableViewController::TotalLine OvertimeTableViewController::totalLine(const std::vector<OvertimeRecord>& results,
                                                                              const std::vector<LeaveRecord>& lavArray) {
    const std::string total = results.empty() ? std::string() : results.back().totalWkTime;
    // Hours in hundredths (the cents reader reads any two-decimal quantity), so that
    // 20 - 12 is 8.00 and not a float's neighbour of it.
    std::int64_t adjusted = 0;
    for (const auto& lav : lavArray) adjusted += MoneyCents::parse(lav.lavDays).value_or(0) * 8;
    if (lavArray.empty() || adjusted <= 0) return {"實報合計:" + total + "H", 15};
    std::int64_t reported = MoneyCents::parse(total).value_or(0);
    return {"實報合計:" + MoneyCents::format(reported - adjusted) + "H = 加班時數:" + total +
                "H-調班時數:" + MoneyCents::format(adjusted) + "H",
            13};
}

OvertimeTableViewController::OvertimeTableViewController() : busy_(BusyOverlay::make()) {
    setHidesBottomBarWhenPushed(true);
    setTitle("加班信息");
}

OvertimeTableViewController::~OvertimeTableViewController() = default;

void OvertimeTableViewController::viewDidLoad() {
    netView_ = std::make_unique<OfflineCover>(hv::guarded(this, [this] { queryDataByYear(currentYear_, currentMonth_); }));
    toolBar_ = PeriodToolBar::asTableHeader(*tableView(), "M");
    currentYear_ = toolBar_->year();
    currentMonth_ = toolBar_->month();
    toolBar_->setToolDelegate(hv::sharedFrom(this));
}

void OvertimeTableViewController::viewDidAppear(bool) { queryDataByYear(currentYear_, currentMonth_); }

void OvertimeTableViewController::queryDataByYear(int year, int month) {
    if (!netView_->networkUp(*view())) return;
    setTitle(std::to_string(year) + "年" + std::to_string(month) + "月加班信息");
    RecordQuery::get(kMonthPath, {{"year", std::to_string(year)}, {"month", std::to_string(month)}}, *this, busy_,
                     [this](const hv::Json& answer) {
                         results_ = RecordQuery::listOf<OvertimeRecord>(answer, "omsList90Dayslist");
                         // Leave records of a month without overtime have nothing to be taken from.
                         lavArray_ = results_.empty() ? std::vector<LeaveRecord>{}
                                                      : RecordQuery::listOf<LeaveRecord>(answer, "lavdetaillist");
                         tableView()->reloadData();
                     });
}

void OvertimeTableViewController::hvDateToolBarChange(PeriodToolBar&, int year, int month) {
    currentMonth_ = month;
    currentYear_ = year;
    queryDataByYear(year, month);
}

void OvertimeTableViewController::hvDateToolBarFrameChange(PeriodToolBar& bar, double newHeight) {
    auto table = tableView();
    hv::Rect f = table->tableHeaderView() ? table->tableHeaderView()->frame() : bar.frame();
    bar.setFrame(hv::Rect(f.x(), f.y(), f.width(), newHeight));
    table->setTableHeaderView(hv::sharedFrom(&bar));
}

std::size_t OvertimeTableViewController::numberOfSectionsInTableView(hv::TableView&) {
    return results_.empty() ? 1 : results_.size();
}

std::string OvertimeTableViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    return results_.empty() ? std::string() : RecordDates::dayTitle(results_[section].wkDate);
}

hv::TableViewCellPtr OvertimeTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (results_.empty()) {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        cell->noDataStrLabel()->setText("無數據顯示！");
        return cell;
    }
    auto cell = OvertimeWorkCell::overtimeWorkCellWithTableView(table);
    cell->setOmsList90Days(results_[path.section]);
    cell->setUserInteractionEnabled(false);
    return cell;
}

std::optional<double> OvertimeTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // The taller row only when the second block is actually drawn.
    return !results_.empty() && results_[path.section].hasSecondBlock() ? 60 : 44;
}

std::optional<double> OvertimeTableViewController::heightForFooterInSection(hv::TableView&, std::size_t section) {
    return !results_.empty() && section + 1 == results_.size() ? 44 : 0.1;
}

hv::ViewPtr OvertimeTableViewController::viewForFooterInSection(hv::TableView&, std::size_t section) {
    if (results_.empty() || section + 1 != results_.size()) return nullptr;
    double width = hv::Screen::mainSize().width;
    auto footer = std::make_shared<hv::View>(hv::Rect(0, 0, width, 44));
    auto line = totalLine(results_, lavArray_);
    auto label = std::make_shared<hv::Label>(hv::Rect(0, 5, width - 8, 34));
    label->setTextAlignment(hv::TextAlignment::Right);
    label->setTextColor(hv::Color::rgb(0xFF, 0, 0));
    label->setNumberOfLines(0);
    label->setFont(hv::Font::boldSystemFontOfSize(line.fontSize));
    label->setText(line.text);
    footer->addSubview(label);
    return footer;
}
