#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Control.h"

namespace hv {

// Picks a date, a time or both (or a countdown duration); sends ValueChanged when
// the user changes it. The date stays within the minimum and maximum when set.
class DatePicker : public Control {
public:
    enum class Mode { Time, Date, DateAndTime, CountDownTimer };

    DatePicker();
    explicit DatePicker(Rect frame);
    const char* kind() const override { return "DatePicker"; }

    Mode datePickerMode() const { return mode_; }
    void setDatePickerMode(Mode m) { mode_ = m; }
    hv::Date date() const { return date_; }
    // Programmatic: no ValueChanged.
    void setDate(hv::Date d, bool animated = false);
    std::optional<hv::Date> minimumDate() const { return min_; }
    void setMinimumDate(std::optional<hv::Date> d);
    std::optional<hv::Date> maximumDate() const { return max_; }
    void setMaximumDate(std::optional<hv::Date> d);
    // The zone whose days and hours the wheels show; the device's unless set.
    TimeZone timeZone() const { return zone_ ? *zone_ : TimeZone::device(); }
    void setTimeZone(std::optional<TimeZone> zone) { zone_ = std::move(zone); }
    // Locale identifier ("zh_CN"); empty for the device's.
    const std::string& locale() const { return locale_; }
    void setLocale(std::string l) { locale_ = std::move(l); }
    int minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(int m) { minuteInterval_ = m > 0 ? m : 1; }
    double countDownDuration() const { return countDown_; }
    void setCountDownDuration(double s) { countDown_ = s; }

    // The user spins to `d`: it is clamped, set, and ValueChanged is sent.
    bool pickDate(hv::Date d);
    Size sizeThatFits(Size s) const override { return {s.width > 0 ? s.width : 320, 216}; }

private:
    hv::Date clamp(hv::Date d) const;
    Mode mode_ = Mode::DateAndTime;
    hv::Date date_;
    std::optional<hv::Date> min_, max_;
    std::optional<TimeZone> zone_;
    std::string locale_;
    int minuteInterval_ = 1;
    double countDown_ = 0;
};

}  // namespace hv
