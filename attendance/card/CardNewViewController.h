/*
 * Declares the spending screen, which acts as the delegate of its day and range pages and turns
 * their taps into queries. The public methods are the points where the framework, the segment
 * control and the pages enter; the private ones send the requests and place the answers.
 */
#pragma once
#include <memory>
#include <string>

#include "attendance/card/CardByDayView.h"
#include "attendance/card/CardBySectionView.h"
#include "platform/ui/ViewController.h"

// Forward declarations are enough, because the header uses these types only through smart
// pointers.
class BusyOverlay;
class CardByWMTableView;
class HVSegmentControl;

// Meal-card spending: a day with its month and year totals, this week, this month, or
// a range of tapped dates. Read-only; made in code.
class CardNewViewController : public hv::ViewController, public CardByDayViewDelegate, public CardBySectionViewDelegate {
public:
    // The day page draws on the first three paths; the last serves week, month and tapped range
    // alike, which differ only in their dates.
    static constexpr const char* kDayPath = "au/employeeSearch_queryPosXfdataByEmpNoAndDay.action";
    static constexpr const char* kMonthTotalPath = "au/employeeSearch_queryMonthPosXfSumByEmp.action";
    static constexpr const char* kYearTotalPath = "au/employeeSearch_queryYearPosXfSumByEmp.action";
    static constexpr const char* kRangePath = "au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDate.action";

    CardNewViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void sgcValueChanged();
    // "A" this week, "B" this month.
    void queryWMData(const std::string& type);
    void cardByDayView(CardByDayView& view, hv::Date date) override;
    void cardBySectionView(CardBySectionView& view, const std::string& start, const std::string& end) override;

    // These four return null until viewDidLoad has built the views, so they are not to be
    // dereferenced earlier.
    std::shared_ptr<HVSegmentControl> sgc() const { return sgc_.lock(); }
    std::shared_ptr<CardByDayView> dayView() const { return dayView_.lock(); }
    std::shared_ptr<CardByWMTableView> cardTableView() const { return cardTableView_.lock(); }
    std::shared_ptr<CardBySectionView> cardSectionView() const { return cardSectionView_.lock(); }

private:
    void queryDay(hv::Date date);
    // Dates are passed on as text just as given; forSectionView picks the range page over the week
    // and month list.
    void queryRange(const std::string& start, const std::string& end, bool forSectionView);
    void runSelectedSegment();
    void showTabBar(bool show);
    std::weak_ptr<CardNewViewController> weakSelf();

    std::weak_ptr<HVSegmentControl> sgc_;
    std::weak_ptr<CardByDayView> dayView_;
    std::weak_ptr<CardByWMTableView> cardTableView_;
    std::weak_ptr<CardBySectionView> cardSectionView_;
    // Owned here and handed to each request, so that they all work with the same overlay.
    std::shared_ptr<BusyOverlay> busy_;
};
