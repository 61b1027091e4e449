#include "attendance/card/MealCardSpendingViewController.h"

#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "attendance/card/CardByWeekMonthTableView.h"
#include "attendance/card/CardPurchases.h"
#include "attendance/common/AttendancePeriod.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Label.h"

MealCardSpendingViewController::MealCardSpendingViewController() : PeriodRecordsViewController("餐卡消費") {}

PeriodRecordsViewController::Panes MealCardSpendingViewController::makePanes(hv::Rect dayFrame, hv::Rect listFrame) {
    auto self = hv::sharedFrom(this);
    auto day = CardByDayView::cardByDayView();
    day->setFrame(dayFrame);
    day->delegate = self;
    dayView_ = day;

    auto list = CardByWeekMonthTableView::cardByWMTableViewFrame(listFrame);
    cardTableView_ = list;

    auto range = CardBySectionView::cardBySectionView();
    range->setFrame(listFrame);
    range->delegate = self;
    cardSectionView_ = range;
    return {day, list, range};
}

hv::Date MealCardSpendingViewController::shownDay() const { return dayView()->currentDate(); }

void MealCardSpendingViewController::viewWillAppear(bool) {
    showTabBar(false);
    queryDay(dayView()->currentDate());
}

void MealCardSpendingViewController::viewDidAppear(bool) {
    showTabBar(false);
    runSelectedSegment();
}

void MealCardSpendingViewController::cardByDayView(CardByDayView&, hv::Date date) { queryDay(date); }

void MealCardSpendingViewController::queryDay(hv::Date date) {
    if (!NetworkCheck::isReachable(NetworkCheck::kMessage)) return;
    auto parts = MixUtil::convertDateComponentsFromDate(date);
    std::string year = std::to_string(parts.year), month = std::to_string(parts.month);
    query(kDayPath, {{"day", AttendancePeriod::dayText(date)}}, [this](const hv::Json& answer) {
        dayView()->setConsumeDetails(RecordQuery::listOf<EcardDetails>(answer, "recs"));
    });
    query(
        kMonthTotalPath, {{"year", year}, {"month", month}},
        [this](const hv::Json& answer) {
            dayView()->monthPayLabel->setText(CardPurchases::yuan(hv::jsonFind(answer, "monthPayCount")));
        },
        false);
    query(kYearTotalPath, {{"year", year}}, [this](const hv::Json& answer) {
        dayView()->yearPayLabel->setText(CardPurchases::yuan(hv::jsonFind(answer, "yearPayCount")));
    });
}

void MealCardSpendingViewController::cardBySectionView(CardBySectionView&, const std::string& start, const std::string& end) {
    queryRange(start, end, true);
}

void MealCardSpendingViewController::queryRange(const std::string& start, const std::string& end, bool forSectionView) {
    if (!NetworkCheck::isReachable(NetworkCheck::kMessageExclaimed)) return;
    query(kRangePath, {{"startDateStr", start}, {"endDateStr", end}}, [this, forSectionView](const hv::Json& answer) {
        auto days = RecordQuery::listOf<EcardPurchasesByDay>(answer, "days");
        if (forSectionView) cardSectionView()->setResults(std::move(days));
        else cardTableView()->setResults(std::move(days));
    });
}
