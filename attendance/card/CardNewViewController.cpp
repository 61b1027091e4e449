/*
 * Runs a screen with four segments over three views: one for a day, one list shared by week and
 * month, and one for a tapped range. All three are made in viewDidLoad and stay in the view tree;
 * switching a segment only hides and shows them and then runs its query. Queries check the network
 * first, then send requests whose answers are written into the view concerned. The callbacks hold
 * the controller weakly, and the requests share one busy overlay.
 */
#include "attendance/card/CardNewViewController.h"

#include "app/core/AppDelegate.h"
#include "app/core/MixUtil.h"
#include "app/core/NetworkCheck.h"
#include "attendance/card/CardByWMTableView.h"
#include "attendance/card/CardPurchases.h"
#include "attendance/common/AttendancePeriod.h"
#include "attendance/common/BusyOverlay.h"
#include "attendance/common/RecordQuery.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "ui/bars/HVSegmentControl.h"

CardNewViewController::CardNewViewController() : busy_(BusyOverlay::make()) {
    setHidesBottomBarWhenPushed(true);
    setTitle("餐卡消費");
}

// Relies on shared_from_this, so it can be used only once a shared pointer owns the controller,
// not in the constructor.
std::weak_ptr<CardNewViewController> CardNewViewController::weakSelf() {
    return std::static_pointer_cast<CardNewViewController>(shared_from_this());
}

void CardNewViewController::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(hv::Color::white());
    hv::Rect bounds = root->bounds();
    double width = hv::Screen::mainSize().width;

    auto sgc = std::make_shared<HVSegmentControl>(
        std::vector<std::string>(std::begin(AttendancePeriod::kSegmentTitles), std::end(AttendancePeriod::kSegmentTitles)));
    sgc->setFrame(hv::Rect(2, 2, width - 4, 25));
    sgc->setSelectedSegmentIndex(0);
    sgc->setFontSize(15);
    // The control sits in this controller's own view, so a strong capture would form a cycle and
    // keep both alive for good.
    auto weak = weakSelf();
    sgc->addTarget(hv::ControlEvent::ValueChanged, [weak](hv::Control&) {
        if (auto self = weak.lock()) self->sgcValueChanged();
    });
    root->addSubview(sgc);
    // Only a weak reference is kept; the view tree owns the control. The three views below follow
    // the same pattern.
    sgc_ = sgc;

    auto day = CardByDayView::cardByDayView();
    day->setFrame(hv::Rect(0, 30, bounds.width(), bounds.height() - 36));
    day->delegate = weak;
    root->addSubview(day);
    dayView_ = day;

    auto list = CardByWMTableView::cardByWMTableViewFrame(hv::Rect(0, 30, bounds.width(), bounds.height() - 100));
    // Segment 0 is selected at the start, so the list and the range view begin hidden.
    list->setHidden(true);
    root->addSubview(list);
    cardTableView_ = list;

    auto range = CardBySectionView::cardBySectionView();
    range->setFrame(hv::Rect(0, 30, bounds.width(), bounds.height() - 100));
    range->setHidden(true);
    range->delegate = weak;
    root->addSubview(range);
    cardSectionView_ = range;
}

void CardNewViewController::showTabBar(bool show) {
    // Without a tab bar controller there is nothing to hide, and the call does nothing.
    if (auto tabs = tabBarController()) tabs->tabBar().setHidden(!show);
}

void CardNewViewController::viewWillAppear(bool) {
    showTabBar(false);
    // The day view is refreshed whichever segment is selected; the query of the selected one
    // follows in viewDidAppear.
    queryDay(dayView()->currentDate());
}

void CardNewViewController::viewDidAppear(bool) {
    showTabBar(false);
    runSelectedSegment();
}

// The tab bar is shared with other screens, so it has to be shown again when this one goes.
void CardNewViewController::viewDidDisappear(bool) { showTabBar(true); }

void CardNewViewController::runSelectedSegment() {
    switch (sgc()->selectedSegmentIndex()) {
        case AttendancePeriod::Day: queryDay(dayView()->currentDate()); break;
        case AttendancePeriod::Week: queryWMData("A"); break;
        case AttendancePeriod::Month: queryWMData("B"); break;
        // The range segment has no query of its own: it waits for dates tapped in its calendar.
        default: break;
    }
}

void CardNewViewController::sgcValueChanged() {
    int index = sgc()->selectedSegmentIndex();
    dayView()->setHidden(index != AttendancePeriod::Day);
    // Week and month use the same table, so it stays visible for either index.
    cardTableView()->setHidden(index != AttendancePeriod::Week && index != AttendancePeriod::Month);
    cardSectionView()->setHidden(index != AttendancePeriod::Range);
    runSelectedSegment();
}

void CardNewViewController::cardByDayView(CardByDayView&, hv::Date date) { queryDay(date); }

void CardNewViewController::queryDay(hv::Date date) {
    // Leaving here keeps the purchases and totals already on screen.
    if (!NetworkCheck::isReachable(NetworkCheck::kMessage)) return;
    auto parts = MixUtil::convertDateComponentsFromDate(date);
    // The numbers go out without padding: a date in March 2024 gives "2024" and "3".
    std::string year = std::to_string(parts.year), month = std::to_string(parts.month);
    auto weak = weakSelf();
    // Three separate requests follow, for the purchases, the month total and the year total; each
    // answer fills its own part of the page, in whatever order they arrive.
    RecordQuery::get(kDayPath, {{"day", AttendancePeriod::dayText(date)}}, weak, busy_, [weak](const hv::Json& answer) {
        weak.lock()->dayView()->setConsumeDetails(RecordQuery::listOf<EcardDetails>(answer, "recs"));
    });
    RecordQuery::get(
        kMonthTotalPath, {{"year", year}, {"month", month}}, weak, busy_,
        [weak](const hv::Json& answer) {
            weak.lock()->dayView()->monthPayLabel->setText(CardPurchases::yuan(hv::jsonFind(answer, "monthPayCount")));
        },
        false);
    RecordQuery::get(kYearTotalPath, {{"year", year}}, weak, busy_, [weak](const hv::Json& answer) {
        weak.lock()->dayView()->yearPayLabel->setText(CardPurchases::yuan(hv::jsonFind(answer, "yearPayCount")));
    });
}

void CardNewViewController::queryWMData(const std::string& type) {
    // The bounds are worked out from today at each call, not from the date selected in the day
    // view.
    auto bounds = AttendancePeriod::aroundToday(type);
    queryRange(bounds.start, bounds.end, false);
}

void CardNewViewController::cardBySectionView(CardBySectionView&, const std::string& start, const std::string& end) {
    queryRange(start, end, true);
}

void CardNewViewController::queryRange(const std::string& start, const std::string& end, bool forSectionView) {
    if (!NetworkCheck::isReachable(NetworkCheck::kMessageExclaimed)) return;
    auto weak = weakSelf();
    // forSectionView is captured by value, so an answer goes to the view that asked for it even if
    // another segment has been selected meanwhile.
    RecordQuery::get(kRangePath, {{"startDateStr", start}, {"endDateStr", end}}, weak, busy_,
                     [weak, forSectionView](const hv::Json& answer) {
                         auto self = weak.lock();
                         auto days = RecordQuery::listOf<EcardPosXfdataByDay>(answer, "days");
                         if (forSectionView) self->cardSectionView()->setResults(std::move(days));
                         else self->cardTableView()->setResults(std::move(days));
                     });
}
