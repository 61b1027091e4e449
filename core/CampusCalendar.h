#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

// The campus's calendar. A day or time a person picks or reads is the campus's wall
// clock ("Asia/Shanghai"), whatever zone the device is in: every date picker shows this
// zone, and every picked date becomes server text here. Some screens hold wall-clock
// values, dates whose GMT fields read the campus's wall clock; `wallClock` and
// `instant` move between the two.
class CampusCalendar {
public:
    static constexpr const char* kZone = "Asia/Shanghai";

    static hv::TimeZone zone();
    // The Gregorian calendar at the campus: today's year, month and week.
    static hv::Calendar calendar();

    // An instant as the campus's wall-clock value, and back.
    static hv::Date wallClock(hv::Date instant);
    static hv::Date instant(hv::Date wallClock);

    // An instant written at the campus with `pattern` ("yyyy-MM-dd").
    static std::string text(hv::Date instant, std::string_view pattern);
    // A text of `pattern` read as the campus's wall clock; nothing when it does not read.
    static std::optional<hv::Date> read(std::string_view text, std::string_view pattern);
    // Today at the campus: its year, month and day, and as "yyyy-MM-dd".
    static hv::DateComponents today();
    static std::string todayText();
};
