#pragma once
#include <memory>

#include "platform/foundation/Date.h"
#include "platform/ui/MonthCalendarDataSource.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
class DatePicker;
class MonthCalendarContentView;
class MonthCalendarManager;
class MonthCalendarMenuView;
}
class RecordsCalendarView;

class RecordsCalendarViewDelegate {
public:
    virtual ~RecordsCalendarViewDelegate() = default;
    // A date was chosen.
    virtual void calendarViewDidDateSelected(RecordsCalendarView& view, hv::Date date) = 0;
    // Optional: whether a day shows an event mark. `answersHaveEvent` says whether
    // the delegate takes the question; no answer counts as no.
    virtual bool answersHaveEvent() const { return false; }
    virtual bool calendarHaveEvent(RecordsCalendarView& view, hv::Date date) { return false; }
    // Optional: the calendar switched between month and week; read `viewHeight`.
    virtual void calendarviewChanged(RecordsCalendarView& view) {}
};

// The calendar block of the record pages: a month title strip (a tap opens a date
// picker panel), the grid of days, and a toolbar with "今天" and the week/month switch.
class RecordsCalendarView : public hv::View, public hv::MonthCalendarDataSource {
public:
    static constexpr double kStripHeight = 44, kToolbarHeight = 44;
    static constexpr double kMonthGridHeight = 300, kWeekGridHeight = 75;

    // The form the host pages use: the title strip opens the picker panel, and the
    // parts are laid out on every layout pass.
    static std::shared_ptr<RecordsCalendarView> fromInterfaceFile(hv::Rect frame);
    // Made in code: laid out at once; the strip has no tap.
    static std::shared_ptr<RecordsCalendarView> withFrame(hv::Rect frame);
    explicit RecordsCalendarView(hv::Rect frame);

    std::weak_ptr<RecordsCalendarViewDelegate> delegate;

    const std::shared_ptr<hv::MonthCalendarManager>& calendar() const { return calendar_; }
    std::shared_ptr<hv::MonthCalendarMenuView> calendarMenuView() const { return menu_.lock(); }
    std::shared_ptr<hv::MonthCalendarContentView> calendarContentView() const { return content_.lock(); }
    std::shared_ptr<hv::View> toolbar() const { return toolbar_.lock(); }
    const std::shared_ptr<hv::View>& topView() const { return topView_; }
    const std::shared_ptr<hv::DatePicker>& datePicker() const { return datePicker_; }
    std::shared_ptr<hv::Button> todayButton() const { return todayBtn_.lock(); }
    std::shared_ptr<hv::Button> modeButton() const { return modeBtn_.lock(); }
    double viewHeight() const { return viewHeight_; }
    bool isWeekMode() const;

    void setCurrentDate(hv::Date date);
    hv::Date getCurrentSelectedDate() const;

    void todayClick();
    void modeClick();
    // The month title was tapped: opens or closes the picker panel.
    void menuClick();
    // The panel's done button.
    void pickerDone();

    void layoutSubviews() override;

    bool calendarHaveEvent(hv::MonthCalendarManager&, hv::Date date) override;
    void calendarDidDateSelected(hv::MonthCalendarManager&, hv::Date date) override;

private:
    void build(bool withTap);
    void placeParts(double gridHeight);
    void reportSelected(hv::Date date);

    std::shared_ptr<hv::MonthCalendarManager> calendar_;
    std::weak_ptr<hv::MonthCalendarMenuView> menu_;
    std::weak_ptr<hv::MonthCalendarContentView> content_;
    std::weak_ptr<hv::View> toolbar_;
    std::weak_ptr<hv::Button> todayBtn_, modeBtn_;
    std::shared_ptr<hv::View> topView_;
    std::shared_ptr<hv::DatePicker> datePicker_;
    double viewHeight_ = kMonthGridHeight + kStripHeight + kToolbarHeight + 2;
    bool isNeedLayout_ = false;
};
