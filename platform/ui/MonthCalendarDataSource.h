#pragma once
#include "platform/foundation/Date.h"

namespace hv {

class MonthCalendarManager;

// What a month calendar asks of its owner.
class MonthCalendarDataSource {
public:
    virtual ~MonthCalendarDataSource() = default;
    // Whether the day of `date` shows an event mark.
    virtual bool calendarHaveEvent(MonthCalendarManager&, Date) { return false; }
    // The user tapped the day of `date`.
    virtual void calendarDidDateSelected(MonthCalendarManager&, Date) {}
};

}  // namespace hv
