#include "attendance/daily/AttendenceNewViewController.h"

#include "app/core/AppDelegate.h"
#include "app/core/MixUtil.h"
#include "app/core/NetworkCheck.h"
#include "attendance/common/AttendancePeriod.h"
#include "attendance/common/BusyOverlay.h"
#include "attendance/common/RecordQuery.h"
#include "attendance/daily/AttendenceByWMTableView.h"
#include "attendance/records/AttendanceDayStr.h"
#include "platform/core/Log.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "ui/bars/HVSegmentControl.h"

namespace {
constexpr const char* kDaysKey = "attendanceDayStrs";
}  // namespace

AttendenceNewViewController::AttendenceNewViewController() : busy_(BusyOverlay::make()) {
    setHidesBottomBarWhenPushed(true);
    setTitle("考勤");
}

std::weak_ptr<AttendenceNewViewController> AttendenceNewViewController::weakSelf() {
    return std::static_pointer_cast<AttendenceNewViewController>(shared_from_this());
}

void AttendenceNewViewController::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(hv::Color::white());
    hv::Rect bounds = root->bounds();
    double width = hv::Screen::mainSize().width;

    auto sgc = std::make_shared<HVSegmentControl>(
        std::vector<std::string>(std::begin(AttendancePeriod::kSegmentTitles), std::end(AttendancePeriod::kSegmentTitles)));
    sgc->setFrame(hv::Rect(2, 2, width - 4, 25));
    sgc->setSelectedSegmentIndex(0);
    sgc->setFontSize(15);
    auto weak = weakSelf();
    sgc->addTarget(hv::ControlEvent::ValueChanged, [weak](hv::Control&) {
        if (auto self = weak.lock()) self->sgcValueChanged();
    });
    root->addSubview(sgc);
    sgc_ = sgc;

    auto day = AttendenceByDayView::attendenceByDayView();
    day->setFrame(hv::Rect(0, 30, bounds.width(), bounds.height() - 36));
    day->delegate = weak;
    root->addSubview(day);
    dayView_ = day;

    auto list = AttendenceByWMTableView::attendenceByWMTableViewFrame(hv::Rect(0, 30, bounds.width(), bounds.height() - 100));
    list->setHidden(true);
    root->addSubview(list);
    attendenceTableView_ = list;

    auto range = AttendenceBySectionView::attendenceBySectionView();
    range->setFrame(hv::Rect(0, 30, bounds.width(), bounds.height() - 100));
    range->setHidden(true);
    range->delegate = weak;
    root->addSubview(range);
    attendenceSectionView_ = range;
}

void AttendenceNewViewController::showTabBar(bool show) {
    if (auto tabs = tabBarController()) tabs->tabBar().setHidden(!show);
}

void AttendenceNewViewController::viewDidAppear(bool) {
    showTabBar(false);
    if (!msgId_.empty()) {
        openMessageDay();
        return;
    }
    switch (sgc()->selectedSegmentIndex()) {
        case AttendancePeriod::Day: queryDay(dayView()->currentDate()); break;
        case AttendancePeriod::Week: queryWMData("A"); break;
        case AttendancePeriod::Month: queryWMData("B"); break;
        default: break;
    }
}

void AttendenceNewViewController::viewDidDisappear(bool) { showTabBar(true); }

void AttendenceNewViewController::openMessageDay() {
    sgc()->setSelectedSegmentIndex(0);
    std::string dayPart = msgId_.substr(0, msgId_.find('-'));
    msgId_.clear();
    auto date = MixUtil::convertStringToDate(dayPart, "yyyy/MM/dd");
    if (!date) {
        // Never ask for a day without a date: the screen opens on the calendar's day.
        HV_LOG("attendance: message id without a day (" + dayPart + "); showing " +
               AttendancePeriod::dayText(dayView()->currentDate()));
        queryDay(dayView()->currentDate());
        return;
    }
    dayView()->setCurrentDate(*date);
    queryDay(*date);
}

void AttendenceNewViewController::sgcValueChanged() {
    int index = sgc()->selectedSegmentIndex();
    dayView()->setHidden(index != AttendancePeriod::Day);
    attendenceTableView()->setHidden(index != AttendancePeriod::Week && index != AttendancePeriod::Month);
    attendenceSectionView()->setHidden(index != AttendancePeriod::Range);
    switch (index) {
        case AttendancePeriod::Day: queryDay(dayView()->currentDate()); break;
        case AttendancePeriod::Week: queryWMData("A"); break;
        case AttendancePeriod::Month: queryWMData("B"); break;
        default: break;
    }
}

void AttendenceNewViewController::attendenceByDayView(AttendenceByDayView&, hv::Date date) { queryDay(date); }

void AttendenceNewViewController::queryDay(hv::Date date) {
    if (!NetworkCheck::isReachable(NetworkCheck::kMessage)) return;
    auto weak = weakSelf();
    RecordQuery::get(kDayPath, {{"attendenceStr", AttendancePeriod::dayText(date)}}, weak, busy_,
                     [weak](const hv::Json& answer) {
                         auto self = weak.lock();
                         auto days = RecordQuery::listOf<AttendanceDayStr>(answer, kDaysKey);
                         if (days.empty()) self->dayView()->setAttendanceDayStr(std::nullopt);
                         else self->dayView()->setAttendanceDayStr(days.front());
                     });
}

void AttendenceNewViewController::queryWMData(const std::string& type) {
    auto bounds = AttendancePeriod::aroundToday(type);
    queryRange(bounds.start, bounds.end, false);
}

void AttendenceNewViewController::attendenceBySectionView(AttendenceBySectionView&, const std::string& start,
                                                          const std::string& end) {
    queryRange(start, end, true);
}

void AttendenceNewViewController::queryRange(const std::string& start, const std::string& end, bool forSectionView) {
    if (!NetworkCheck::isReachable(NetworkCheck::kMessageExclaimed)) return;
    auto weak = weakSelf();
    RecordQuery::get(kRangePath, {{"startDateStr", start}, {"endDateStr", end}}, weak, busy_,
                     [weak, forSectionView](const hv::Json& answer) {
                         auto self = weak.lock();
                         auto days = RecordQuery::listOf<AttendanceDayStr>(answer, kDaysKey);
                         if (forSectionView) self->attendenceSectionView()->setResults(std::move(days));
                         else self->attendenceTableView()->setResults(std::move(days));
                     });
}
