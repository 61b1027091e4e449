/*
 * Declares the single-day page and the delegate through which it reports a tapped date. The page
 * fetches nothing itself: its owner listens for the date, then hands over the purchases and fills
 * the public amount labels.
 */
#pragma once
#include <memory>
#include <vector>

#include "attendance/records/EcardDetails.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "ui/calendar/RecordsCalendarView.h"
#include "ui/lists/RecordList.h"

namespace hv {
class Label;
}
class CardByDayView;

class CardByDayViewDelegate {
public:
    virtual ~CardByDayViewDelegate() = default;
    virtual void cardByDayView(CardByDayView& view, hv::Date date) = 0;
};

// Segment 0 of the meal-card screen: a calendar, the purchases of its day and the
// totals of that day's month and year.
class CardByDayView : public hv::ScrollView, public RecordsCalendarViewDelegate {
public:
    static constexpr const char* kEmptyText = "您本日暫無消費記錄";
    static std::shared_ptr<CardByDayView> cardByDayView();

    const char* kind() const override { return "CardByDayView"; }
    // Reads the calendar directly, so the selected date is held in one place only.
    hv::Date currentDate() const { return calendarView->getCurrentSelectedDate(); }
    const std::vector<EcardDetails>& consumeDetails() const { return list_->rows(); }
    void setConsumeDetails(std::vector<EcardDetails> details);

    void calendarViewDidDateSelected(RecordsCalendarView& view, hv::Date date) override;
    void calendarviewChanged(RecordsCalendarView& view) override;
    void layoutSubviews() override;

    std::shared_ptr<RecordsCalendarView> calendarView;
    std::shared_ptr<hv::TableView> dailyTableView;
    std::shared_ptr<hv::Label> monthPayLabel, yearPayLabel;
    std::shared_ptr<hv::Label> monthCaptionLabel, yearCaptionLabel;
    static constexpr const char* kMonthCaption = "本月消費:";
    static constexpr const char* kYearCaption = "本年消費:";
    // Heights and width that layoutSubviews reads; changing one has no effect on the frames until
    // the next layout.
    hv::LayoutConstraint calendarHeight, tableHeight, viewHeight, viewWidth;
    // Weak, so the page doesn't keep its owner alive.
    std::weak_ptr<CardByDayViewDelegate> delegate;

    // Public for make_shared, but it leaves calendarView, dailyTableView and list_ null; pages are
    // to be made with cardByDayView().
    CardByDayView();

private:
    std::shared_ptr<RecordList<EcardDetails>> list_;
};
