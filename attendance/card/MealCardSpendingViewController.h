/*
 * Declares a screen that fills the segmented frame of its base class with card queries. The base
 * calls the protected overrides to make the panes and to ask for a period; the two delegate
 * overrides take the dates chosen in the day and range panes. Both routes meet in queryDay and
 * queryRange.
 */
#pragma once
#include <memory>
#include <string>

#include "attendance/card/CardByDayView.h"
#include "attendance/card/CardBySectionView.h"
#include "attendance/common/PeriodRecordsViewController.h"

// A forward declaration is enough for a weak pointer; code that calls the table's methods needs
// its full header.
class CardByWeekMonthTableView;

// Meal-card spending: a day with its month and year totals, this week, this month, or
// a range of tapped dates. Read-only; made in code.
class MealCardSpendingViewController : public PeriodRecordsViewController,
                              public CardByDayViewDelegate,
                              public CardBySectionViewDelegate {
public:
    static constexpr const char* kDayPath = "au/employeeSearch_queryPosXfdataByEmpNoAndDay.action";
    static constexpr const char* kMonthTotalPath = "au/employeeSearch_queryMonthPosXfSumByEmp.action";
    static constexpr const char* kYearTotalPath = "au/employeeSearch_queryYearPosXfSumByEmp.action";
    static constexpr const char* kRangePath = "au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDate.action";

    MealCardSpendingViewController();

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void cardByDayView(CardByDayView& view, hv::Date date) override;
    void cardBySectionView(CardBySectionView& view, const std::string& start, const std::string& end) override;

    // These accessors give null until makePanes has run, and the queries use the result without a
    // test, so viewDidLoad has to come first.
    std::shared_ptr<CardByDayView> dayView() const { return dayView_.lock(); }
    std::shared_ptr<CardByWeekMonthTableView> cardTableView() const { return cardTableView_.lock(); }
    std::shared_ptr<CardBySectionView> cardSectionView() const { return cardSectionView_.lock(); }

protected:
    Panes makePanes(hv::Rect dayFrame, hv::Rect listFrame) override;
    hv::Date shownDay() const override;
    void queryDay(hv::Date date) override;
    // `forSectionView` picks the pane that gets the answer, not the dates asked for.
    void queryRange(const std::string& start, const std::string& end, bool forSectionView) override;

private:
    std::weak_ptr<CardByDayView> dayView_;
    std::weak_ptr<CardByWeekMonthTableView> cardTableView_;
    std::weak_ptr<CardBySectionView> cardSectionView_;
};
