#pragma once
#include <memory>
#include <string>
#include <vector>

#include "attendance/card/CardDaysSource.h"
#include "attendance/common/AttendancePeriod.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "ui/calendar/RecordsCalendarView.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv
class CardBySectionView;

class CardBySectionViewDelegate {
public:
    virtual ~CardBySectionViewDelegate() = default;
    virtual void cardBySectionView(CardBySectionView& view, const std::string& start, const std::string& end) = 0;
};

// Segment 3 of the meal-card screen: a calendar for a start and an end date, the
// purchases of that range by day and their total.
class CardBySectionView : public hv::ScrollView, public RecordsCalendarViewDelegate {
public:
    static std::shared_ptr<CardBySectionView> cardBySectionView();

    const char* kind() const override { return "CardBySectionView"; }
    const std::vector<EcardPurchasesByDay>& results() const { return source_->results(); }
    // Stores the days, sizes the table to them and shows their total.
    void setResults(std::vector<EcardPurchasesByDay> results);
    double height() const { return tableViewHeight.constant(); }
    void setHeight(double height);
    int clickNum() const { return taps_.clickNum(); }

    void calendarViewDidDateSelected(RecordsCalendarView& view, hv::Date date) override;
    void calendarviewChanged(RecordsCalendarView& view) override;
    void layoutSubviews() override;

    std::shared_ptr<RecordsCalendarView> calendarView;
    std::shared_ptr<hv::TableView> tableView;
    std::shared_ptr<hv::Label> startLbl, endLbl, totalPaidLabel;
    // Says what the total is, on its left, as the week and month lists' totals say it.
    std::shared_ptr<hv::Label> totalCaptionLabel;
    static constexpr const char* kTotalCaption = "合計:";
    hv::LayoutConstraint calendarHeight, tableViewHeight, viewHeight, viewWidth;
    std::weak_ptr<CardBySectionViewDelegate> delegate;

    CardBySectionView();

private:
    std::shared_ptr<CardDaysSource> source_;
    RangeTap taps_;
};
