#include "attendance/overtime/OvertimeTableViewController.h"

#include <charconv>
#include <string_view>

#include "core/BusyOverlay.h"
#include "core/Money.h"
#include "ui/placeholders/OfflineCover.h"
#include "core/ServerDate.h"
#include "core/ServerRequest.h"
#include "attendance/overtime/OvertimeWorkCell.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
// A plain decimal count of days at full precision; 0 for anything else.
double leaveDays(std::string_view text) {
    if (!Money::parse(text)) return 0;
    while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    double days = 0;
    std::from_chars(text.data(), text.data() + text.size(), days);
    return days;
}
}  // namespace

OvertimeTableViewController::TotalLine OvertimeTableViewController::totalLine(const std::vector<OvertimeRecord>& results,
                                                                              const std::vector<LeaveRecord>& lavArray) {
    const std::string total = results.empty() ? std::string() : results.back().totalWkTime;
    // Days keep their own precision until they are hours (a 0.125-day leave is 1.00H, not
    // 0.13 x 8); the hours are then kept in hundredths (the cents reader reads any
    // two-decimal quantity), so that 20 - 12 is 8.00 and not a float's neighbour of it.
    double hours = 0;
    for (const auto& lav : lavArray) hours += leaveDays(lav.lavDays) * 8;
    const Money adjusted = Money::fromValue(hours);
    if (lavArray.empty() || adjusted <= Money()) return {"實報合計:" + total + "H", 15};
    Money reported = Money::parse(total).value_or(Money());
    return {"實報合計:" + (reported - adjusted).text("H") + " = 加班時數:" + total + "H-調班時數:" + adjusted.text("H"),
            13};
}

OvertimeTableViewController::OvertimeTableViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("加班信息");
}

OvertimeTableViewController::~OvertimeTableViewController() = default;

void OvertimeTableViewController::viewDidLoad() {
    // The month's answer also brings the leave records the total needs: the screen asks.
    list_ = RecordList<OvertimeRecord>::handed(*this, {.emptyText = "無數據顯示！",
                                                       .emptyRowHeight = 44,
                                                       .layout = ListModel::Layout::SectionPerRecord});
    list_->title = [](const OvertimeRecord& r) { return ServerDate(r.wkDate).dayTitle(); };
    list_->cell = [](hv::TableView& table, const OvertimeRecord& record) {
        auto cell = OvertimeWorkCell::overtimeWorkCellWithTableView(table);
        cell->setOmsList90Days(record);
        cell->setUserInteractionEnabled(false);
        return cell;
    };
    // The taller row only when the second block is actually drawn.
    list_->height = [](const OvertimeRecord& r) { return r.hasSecondBlock() ? 60.0 : 44.0; };
    netView_ = std::make_unique<OfflineCover>(view(),
                                              hv::guarded(this, [this] { queryDataByYear(currentYear_, currentMonth_); }));
    toolBar_ = PeriodToolBar::asTableHeader(*tableView(), "M");
    currentYear_ = toolBar_->year();
    currentMonth_ = toolBar_->month();
    toolBar_->setToolDelegate(hv::sharedFrom(this));
}

void OvertimeTableViewController::viewDidAppear(bool) { queryDataByYear(currentYear_, currentMonth_); }

void OvertimeTableViewController::queryDataByYear(int year, int month) {
    auto asked = ServerRequest::get(kMonthPath)
                     .query("year", std::to_string(year))
                     .query("month", std::to_string(month))
                     .busy(BusyOverlay::kQueryText)
                     .needsNetwork(*netView_)
                     .loginOnExpiry()
                     .send(this, &OvertimeTableViewController::monthArrived);
    // The title names the month asked for, not one the cover kept from going out.
    if (asked.sent()) setTitle(std::to_string(year) + "年" + std::to_string(month) + "月加班信息");
}

void OvertimeTableViewController::monthArrived(const hv::Json& answer) {
    auto records = hv::recordsAt<OvertimeRecord>(answer, "omsList90Dayslist");
    // Leave records of a month without overtime have nothing to be taken from.
    lavArray_ = records.empty() ? std::vector<LeaveRecord>{} : hv::recordsAt<LeaveRecord>(answer, "lavdetaillist");
    list_->setRows(std::move(records));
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

std::optional<double> OvertimeTableViewController::heightForFooterInSection(hv::TableView&, std::size_t section) {
    return !list_->empty() && section + 1 == list_->count() ? 44 : 0.1;
}

hv::ViewPtr OvertimeTableViewController::viewForFooterInSection(hv::TableView&, std::size_t section) {
    if (list_->empty() || section + 1 != list_->count()) return nullptr;
    double width = hv::Screen::mainSize().width;
    auto footer = std::make_shared<hv::View>(hv::Rect(0, 0, width, 44));
    auto line = totalLine(list_->rows(), lavArray_);
    auto label = std::make_shared<hv::Label>(hv::Rect(0, 5, width - 8, 34));
    label->setTextAlignment(hv::TextAlignment::Right);
    label->setTextColor(hv::Color::rgb(0xFF, 0, 0));
    label->setNumberOfLines(0);
    label->setFont(hv::Font::boldSystemFontOfSize(line.fontSize));
    label->setText(line.text);
    footer->addSubview(label);
    return footer;
}
