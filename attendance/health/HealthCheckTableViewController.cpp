/*
 * Loads and shows one health check for a year and a type. Normally the requests run as a chain:
 * the first-year answer builds the year bar, the year's types follow, and the first type selects
 * the record. A message that names a check date replaces the last two steps with a by-date
 * request. Later changes of year re-enter the chain at the types, and a picked type goes straight
 * to the record. The steps share currentYear_, barray_, alertTitle_ and record_, and the table is
 * drawn from the last two.
 */
#include "attendance/health/HealthCheckTableViewController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/CampusCalendar.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "core/BusyOverlay.h"
#include "ui/placeholders/OfflineCover.h"
#include "attendance/health/HealthCheckTypeCell.h"
#include "attendance/health/HealthCheckCell.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "ui/placeholders/NoDataCell.h"

namespace {
// The leading digits of a text as a number; none when it starts with no digit.
std::optional<int> leadingYear(const std::string& text, std::size_t maxDigits = 9) {
    // Nine digits at most keep std::stoi within the range of int, so a long digit string cannot
    // make it throw.
    std::size_t n = 0;
    while (n < text.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(text[n]))) ++n;
    if (n == 0) return std::nullopt;
    return std::stoi(text.substr(0, n));
}

// The bar's years end at the campus's this year, whatever the device's zone.
int thisYear() { return CampusCalendar::today().year; }

// The one health-check record of an answer; none when "userHealth" is not an object.
std::optional<HealthCheck> healthOf(const hv::Json& answer) {
    const hv::Json* object = hv::jsonFind(answer, "userHealth");
    // An empty record comes back here rather than nullopt, so callers may dereference the result;
    // hasRecord() still turns it down because its empNo is empty.
    if (!object || !object->is_object()) return HealthCheck{};
    return hv::recordFromJson<HealthCheck>(*object);
}
}  // namespace

HealthCheckTableViewController::HealthCheckTableViewController() {
    setHidesBottomBarWhenPushed(true);
}

HealthCheckTableViewController::~HealthCheckTableViewController() = default;

void HealthCheckTableViewController::viewDidLoad() {
    auto size = hv::Screen::mainSize();
    auto table = tableView();
    // A blank header holds the bar's place until the first-year answer; firstYearArrived takes the
    // bar's position from its frame.
    table->setTableHeaderView(std::make_shared<hv::View>(hv::Rect(0, 0, size.width, 44)));
    setTitle("健康體檢");
    table->setSeparatorStyle(hv::TableView::SeparatorStyle::SingleLine);
    table->setSeparatorColor(hv::Color::black());

    // A clear, sideways-only scroller over the record: a drag steps the year.
    swipeArea_ = std::make_shared<hv::ScrollView>(hv::Rect(0, 148, size.width, size.height - 148));
    // Three pages wide and opened on the middle one, so a drag has a page to go to on either side;
    // originPage_ starts at 1.
    swipeArea_->setContentSize(hv::Size{3 * size.width, 0});
    swipeArea_->setContentOffset(hv::Point{size.width, 0});
    swipeArea_->setBounces(false);
    swipeArea_->setBackgroundColor(hv::Color::clear());
    originPage_ = static_cast<int>(swipeArea_->contentOffset().x / size.width);
    // Attached after the offset is set, so placing the scroller on its middle page is not taken
    // for a drag.
    swipeArea_->setScrollDelegate(hv::sharedFrom(this));
    table->addSubview(swipeArea_);

    // The callback repeats what the two appearance methods ask for: the first year, and the dated
    // check if the message names one.
    netView_ = std::make_unique<OfflineCover>(view(), hv::guarded(this, [this] {
        queryFirstyear();
        if (messageCheckDate()) queryByDate();
    }));
}

void HealthCheckTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    queryFirstyear();
}

void HealthCheckTableViewController::viewDidAppear(bool) {
    if (msgId_.empty()) return;  // the type list follows the first-year answer
    // No request is needed here: firstYearArrived makes the same test and goes on with the year's
    // types when the message has no usable date.
    if (!messageCheckDate()) {
        HV_LOG("health: message id without a check date (" + msgId_ + "); showing the year");
        hv::Log::notice("消息未注明體檢日期，顯示本年度的體檢");
        return;
    }
    queryByDate();
}

// Takes the text between the first and second dash: "m-2024/03/05-7" gives "2024/03/05". Without a
// second dash the rest of the text is kept whole. A part that does not begin with a digit counts
// as no date.
std::optional<std::string> HealthCheckTableViewController::messageCheckDate() const {
    auto dash = msgId_.find('-');
    if (dash == std::string::npos) return std::nullopt;
    std::string part = msgId_.substr(dash + 1);
    part = part.substr(0, part.find('-'));
    if (!leadingYear(part)) return std::nullopt;
    return part;
}

void HealthCheckTableViewController::queryFirstyear() {
    ServerRequest::post(kFirstYearPath)
        .busy(BusyOverlay::kQueryText)
        .needsNetwork(*netView_)
        .loginOnExpiry()
        .send(this, &HealthCheckTableViewController::firstYearArrived);
}

// Builds a new bar on every first-year answer, so the year shown starts again from that bar each
// time the screen appears. A missing first year is taken as this year, and an unreadable one gives
// a bar that starts this year.
void HealthCheckTableViewController::firstYearArrived(const hv::Json& answer) {
    const int lastYear = thisYear();
    firstYear_ = hv::jsonText(answer, "firstCheckYear");
    if (firstYear_.empty()) firstYear_ = std::to_string(lastYear);
    auto start = CampusCalendar::read(firstYear_, "yyyy");
    int startYear = start ? CampusCalendar::calendar().components(*start).year : lastYear;
    // Keeps the start at or below this year; std::clamp further down requires its lower bound not
    // to exceed its upper one.
    if (startYear > lastYear) startYear = lastYear;

    auto table = tableView();
    hv::Rect header = table->tableHeaderView() ? table->tableHeaderView()->frame() : hv::Rect(0, 0, 0, 44);
    toolBar_ = PeriodSinceToolBar::whDateToolBar("Y", start.value_or(hv::Date::now()));
    toolBar_->type = "Y";
    toolBar_->startYear = startYear;
    toolBar_->setFrame(hv::Rect(header.x(), header.y(), hv::Screen::mainSize().width, PeriodSinceToolBar::kBarHeight));
    // A message's year stays within the bar's years: its arrows never lead further.
    if (auto check = messageCheckDate()) {
        if (auto year = leadingYear(*check)) toolBar_->year = std::clamp(*year, startYear, lastYear);
    }
    toolBar_->layoutSubviews();
    currentYear_ = toolBar_->year;
    // Attached once the year is settled, so the layout above cannot call back into this controller
    // and start a query.
    toolBar_->toolDelegate = hv::sharedFrom(this);
    toolBar_->setBackgroundColor(hv::Color::gray());
    table->setTableHeaderView(toolBar_);
    // With a dated message the by-date request brings the record. Asking for the types as well
    // would end in queryDataOfYear and replace that check with the one for the year's first type.
    if (msgId_.empty() || !messageCheckDate()) queryType(currentYear_);
}

void HealthCheckTableViewController::queryType(int year) {
    ServerRequest::post(kTypesPath)
        .params(hv::Json{{"year", std::to_string(year)}})
        .busy(BusyOverlay::kQueryText)
        .needsNetwork(*netView_)
        .loginOnExpiry()
        .send(this, &HealthCheckTableViewController::typesArrived);
}

// Picks the first type the server lists. With an empty or missing list the title becomes nullopt,
// and the record request then goes out with the year alone, without "strDeType".
void HealthCheckTableViewController::typesArrived(const hv::Json& answer) {
    barray_.clear();
    if (const hv::Json* list = hv::jsonFind(answer, "userHealthList"); list && list->is_array())
        for (const auto& entry : *list) barray_.push_back(hv::jsonText(entry, "detype"));
    alertTitle_ = barray_.empty() ? std::nullopt : std::optional<std::string>(barray_.front());
    queryDataOfYear(currentYear_, alertTitle_);
}

void HealthCheckTableViewController::queryDataOfYear(int year, const std::optional<std::string>& type) {
    hv::Json body{{"year", std::to_string(year)}};
    if (type) body["strDeType"] = *type;
    ServerRequest::post(kRecordPath)
        .params(body)
        .busy(BusyOverlay::kQueryText)
        .needsNetwork(*netView_)
        .loginOnExpiry()
        .send(this, [this](const hv::Json& answer) {
            // Replaced even when the answer holds no check, so the reload falls back to the
            // no-data row instead of keeping the previous record.
            record_ = healthOf(answer);
            tableView()->reloadData();
        });
}

void HealthCheckTableViewController::queryByDate() {
    auto date = messageCheckDate();
    if (!date) return;
    // Asked as the screen appears: without a network the person is told, not covered.
    ServerRequest::post(kByDatePath)
        .params(hv::Json{{"deDate", *date}})
        .busy(BusyOverlay::kQueryText)
        .needsNetwork(NetworkCheck::kMessageExclaimedHalfWidth)
        .loginOnExpiry()
        .send(this, &HealthCheckTableViewController::checkByDateArrived);
}

// Shows the check a message names and moves the bar to its year. This request and the first-year
// one are sent separately, so the bar may not exist yet; firstYearArrived then sets the year from
// the message itself.
void HealthCheckTableViewController::checkByDateArrived(const hv::Json& answer) {
    record_ = healthOf(answer);
    alertTitle_ = record_->detype;
    std::string deDate = hv::jsonText(answer, "deDate");
    // Only the first four characters count: "2023-05-10" gives 2023, which is then held between
    // the bar's first year and this year.
    if (auto year = deDate.size() >= 4 ? leadingYear(deDate.substr(0, 4), 4) : std::nullopt)
        if (toolBar_) {
            // The inner max keeps the upper bound from falling below startYear, as std::clamp
            // requires.
            toolBar_->year = std::clamp(*year, toolBar_->startYear, std::max(toolBar_->startYear, thisYear()));
            toolBar_->layoutSubviews();
            currentYear_ = toolBar_->year;
        }
    tableView()->reloadData();
}

void HealthCheckTableViewController::whDateToolBarChange(PeriodSinceToolBar& bar, int, int) {
    currentYear_ = bar.year;
    // Drops the old year's types at once, so the type choice does not offer them while the new
    // list is on its way.
    barray_.clear();
    queryType(currentYear_);
}

void HealthCheckTableViewController::whDateToolBarYearChange(PeriodSinceToolBar&, int year) {
    currentYear_ = year;
    queryType(year);
}

// Changes only the bar's height, keeping the header's position and width, and hands the bar to the
// table again as its header.
void HealthCheckTableViewController::whDateToolBarFrameChange(PeriodSinceToolBar& bar, double newHeight) {
    auto table = tableView();
    hv::Rect f = table->tableHeaderView() ? table->tableHeaderView()->frame() : bar.frame();
    bar.setFrame(hv::Rect(f.x(), f.y(), f.width(), newHeight));
    table->setTableHeaderView(hv::sharedFrom(&bar));
}

void HealthCheckTableViewController::scrollViewDidScroll(hv::ScrollView& scroll) {
    if (&scroll != swipeArea_.get() || !toolBar_) return;
    double width = hv::Screen::mainSize().width;
    // With a width of 320 and originPage_ at 1, an offset of 300 floors to page 0 and gives -1,
    // while 320 to 639 gives 0 and 640 gives +1. A step back thus starts with the first movement,
    // a step forward only on a full page.
    int step = static_cast<int>(std::floor(scroll.contentOffset().x / width)) - originPage_;
    // One year per event, and never past the years the bar offers: a step the bar
    // cannot take is not counted, so coming back to the page takes nothing back.
    if (step < 0 && toolBar_->leftBtn() && toolBar_->leftBtn()->isEnabled()) {
        // Counted before the click, so a scroll event raised during the click would already be
        // measured from the new page.
        --originPage_;
        toolBar_->leftBtnClick();
    } else if (step > 0 && toolBar_->rightBtn() && toolBar_->rightBtn()->isEnabled()) {
        ++originPage_;
        toolBar_->rightBtnClick();
    }
}

// Two sections are the type row and the check itself; without a record a single placeholder row
// takes the place of both.
std::size_t HealthCheckTableViewController::numberOfSectionsInTableView(hv::TableView&) { return hasRecord() ? 2 : 1; }

std::optional<double> HealthCheckTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (!hasRecord()) return hv::Screen::mainSize().height - 100;
    // The 380 has to hold the whole HealthCheckCell, whose last value ends at 372; a taller layout
    // there needs a larger number here.
    return path.section == 0 ? 40 : 380;
}

hv::TableViewCellPtr HealthCheckTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (!hasRecord()) {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        cell->noDataStrLabel()->setText("本年度暫無體檢信息");
        cell->noDataStrLabel()->setTextAlignment(hv::TextAlignment::Center);
        return cell;
    }
    if (path.section == 0) {
        auto cell = HealthCheckTypeCell::whTypeCellWithTableView(table);
        cell->TypeLabel->setText(alertTitle_.value_or(""));
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier(HealthCheckCell::kIdentifier);
    // The cast gives null both when nothing was dequeued and when the cell is of another class, so
    // either case makes a new cell.
    auto health = std::dynamic_pointer_cast<HealthCheckCell>(cell);
    if (!health) health = std::make_shared<HealthCheckCell>();
    health->setWorkerHealth(*record_);
    health->setUserInteractionEnabled(false);
    return health;
}

void HealthCheckTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    // Section 0 is the placeholder when there is no record, so a tap there opens the type choice
    // too.
    if (path.section != 0) return;
    auto alert = std::make_shared<hv::AlertView>(
        "", "", "取消", barray_, hv::guarded(this, [this](hv::AlertView& shown, int index) {
            if (index == shown.cancelButtonIndex()) return;
            // The buttons are made from barray_, so the chosen title is itself the type to send.
            // The year is read at the tap, not when the alert opened.
            alertTitle_ = shown.buttonTitleAtIndex(index);
            queryDataOfYear(currentYear_, alertTitle_);
        }));
    alert->show();
}
