#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"

// The periods the attendance and meal-card screens ask for: the four segment titles,
// the week and the month around a day, and the start/end taps of a range calendar.
// Every day here is a campus day, whatever the device's zone (the calendars show the
// campus's days), and travels to the server as "yyyy/MM/dd".
class AttendancePeriod {
public:
    static constexpr const char* kSegmentTitles[] = {"每日", "本周", "本月", "區間"};
    enum Segment { Day = 0, Week = 1, Month = 2, Range = 3 };

    struct Bounds {
        std::string start, end;  // "yyyy/MM/dd"
        bool operator==(const Bounds&) const = default;
    };
    // Monday to Sunday of the week holding `day` (a Sunday ends its week).
    static Bounds weekAround(hv::Date day);
    // The first to the last day of the month holding `day`.
    static Bounds monthAround(hv::Date day);
    // "A" the week, anything else the month, around today.
    static Bounds aroundToday(const std::string& type);
    static std::string dayText(hv::Date day);
    // The campus year, month and day of `day`.
    static hv::DateComponents dayParts(hv::Date day);
    // "yyyy/MM/dd" as that campus day; nothing when it does not read.
    static std::optional<hv::Date> readDay(std::string_view text);
};

// The taps on a range calendar: odd taps choose the start, even taps the end and
// complete a range. The two dates are not ordered.
class RangeTap {
public:
    // The pair to ask for when this tap completes a range.
    std::optional<AttendancePeriod::Bounds> tap(hv::Date day);
    int clickNum() const { return clickNum_; }
    const std::string& startText() const { return start_; }
    const std::string& endText() const { return end_; }

private:
    int clickNum_ = 0;
    std::string start_, end_;
};
