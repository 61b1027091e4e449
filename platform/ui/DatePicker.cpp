/*
 * Holds a date and passes each later change of it, or of a limit, through clamp.
 */
#include "platform/ui/DatePicker.h"

namespace hv {

DatePicker::DatePicker() : DatePicker(Rect(0, 0, 320, 216)) {}
DatePicker::DatePicker(Rect frame) : Control(frame), date_(hv::Date::now()) {}

hv::Date DatePicker::clamp(hv::Date d) const {
    if (min_ && d < *min_) d = *min_;
    // Checked last, so the maximum wins if the limits cross.
    if (max_ && d > *max_) d = *max_;
    return d;
}

void DatePicker::setDate(hv::Date d, bool) { date_ = clamp(d); }

void DatePicker::setMinimumDate(std::optional<hv::Date> d) {
    min_ = d;
    date_ = clamp(date_);
}

void DatePicker::setMaximumDate(std::optional<hv::Date> d) {
    max_ = d;
    date_ = clamp(date_);
}

bool DatePicker::pickDate(hv::Date d) {
    if (!isActionable()) return false;
    date_ = clamp(d);
    // Sent after the date is stored, even if clamping left it unchanged.
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    return true;
}

}  // namespace hv
