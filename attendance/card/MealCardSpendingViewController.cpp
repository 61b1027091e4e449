/*
 * Asks the server for meal-card purchases and totals and passes the decoded answers to the pane
 * they belong to. The base class drives it through makePanes, shownDay, queryDay and queryRange,
 * while the day and range panes report the user's choices through their delegate calls, which end
 * in the same two queries. Answers arrive in callbacks and go straight to the panes, so the view
 * must be loaded before a query runs.
 */
#include "attendance/card/MealCardSpendingViewController.h"

#include "core/BusyOverlay.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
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
    // The base keeps these strong pointers, so the weak ones stored above stay valid as long as
    // the controller lives.
    return {day, list, range};
}

hv::Date MealCardSpendingViewController::shownDay() const { return dayView()->currentDate(); }

void MealCardSpendingViewController::viewWillAppear(bool) {
    showTabBar(false);
    // Runs whichever segment is selected; viewDidAppear asks only for the selected one.
    queryDay(dayView()->currentDate());
}

void MealCardSpendingViewController::viewDidAppear(bool) {
    showTabBar(false);
    runSelectedSegment();
}

void MealCardSpendingViewController::cardByDayView(CardByDayView&, hv::Date date) { queryDay(date); }

void MealCardSpendingViewController::queryDay(hv::Date date) {
    // The totals are of the day's campus month and year.
    auto parts = AttendancePeriod::dayParts(date);
    // The numbers carry no leading zero: for 2024/03/05 the totals are asked with "2024" and "3",
    // while the purchases get the full text with "03".
    std::string year = std::to_string(parts.year), month = std::to_string(parts.month);
    // The purchases go first and carry the day's one network check.
    auto purchases = ServerRequest::get(kDayPath)
                         .query("day", AttendancePeriod::dayText(date))
                         .busy(BusyOverlay::kQueryText)
                         .needsNetwork()
                         .loginOnExpiry()
                         .send(this, [this](const hv::Json& answer) {
                             dayView()->setConsumeDetails(hv::recordsAt<EcardDetails>(answer, "recs"));
                         });
    // The totals make no network check of their own, so they are skipped when the purchases were
    // not sent. Once sent, the three requests are independent: each fills its own part of the day
    // pane, in whatever order the answers come.
    if (!purchases.sent()) return;
    // An ended session on the month total is reported without opening the login.
    ServerRequest::get(kMonthTotalPath)
        .query("year", year)
        .query("month", month)
        .busy(BusyOverlay::kQueryText)
        .send(this, [this](const hv::Json& answer) {
            dayView()->monthPayLabel->setText(CardPurchases::yuan(hv::jsonFind(answer, "monthPayCount")));
        });
    ServerRequest::get(kYearTotalPath)
        .query("year", year)
        .busy(BusyOverlay::kQueryText)
        .loginOnExpiry()
        .send(this, [this](const hv::Json& answer) {
            dayView()->yearPayLabel->setText(CardPurchases::yuan(hv::jsonFind(answer, "yearPayCount")));
        });
}

void MealCardSpendingViewController::cardBySectionView(CardBySectionView&, const std::string& start, const std::string& end) {
    queryRange(start, end, true);
}

void MealCardSpendingViewController::queryRange(const std::string& start, const std::string& end, bool forSectionView) {
    ServerRequest::get(kRangePath)
        .query("startDateStr", start)
        .query("endDateStr", end)
        .busy(BusyOverlay::kQueryText)
        .needsNetwork(NetworkCheck::kMessageExclaimed)
        .loginOnExpiry()
        .send(this, [this, forSectionView](const hv::Json& answer) {
            // The flag was captured by value because this runs after queryRange has returned. It
            // is true for a range tapped in the range pane and false for the week or month list,
            // and the decoded days are moved into that one pane.
            auto days = hv::recordsAt<EcardPurchasesByDay>(answer, "days");
            if (forSectionView) cardSectionView()->setResults(std::move(days));
            else cardTableView()->setResults(std::move(days));
        });
}
