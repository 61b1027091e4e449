/*
 * Works out when a leave starts and ends and how long it lasts, from shift times given as text.
 * The shift's texts are parsed into dates, the leave type decides which of them bound the leave,
 * and the length functions turn the two ends into display texts or a refusal. Parsing and
 * formatting both use GMT, so wall-clock values survive the round trip and day arithmetic meets no
 * daylight-saving shift.
 */
#include "forms/leave/LeaveDuration.h"

#include <cmath>

#include "forms/leave/LeaveKinds.h"
#include "forms/model/ScheduledWorkClass.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"

using namespace LeaveKinds;

namespace {
constexpr double kHour = 3600;
constexpr double kDay = 86400;

std::optional<hv::Date> shiftTime(const std::string& text) { return LeaveDuration::read(text, "yyyy-MM-dd HH:mm"); }
std::string yearOf(hv::Date date) { return LeaveDuration::shown(date, "yyyy"); }
}  // namespace

std::optional<hv::Date> LeaveDuration::read(const std::string& shown, const char* pattern) {
    if (shown.empty()) return std::nullopt;
    return hv::DateFormatter(pattern, std::nullopt, hv::TimeZone::gmt()).parse(shown);
}

std::string LeaveDuration::shown(std::optional<hv::Date> at, const char* pattern) {
    return at ? hv::DateFormatter(pattern, std::nullopt, hv::TimeZone::gmt()).format(*at) : std::string();
}

LeaveDuration::LeaveDuration(std::string type, std::string leaveClass)
    : type_(std::move(type)), leaveClass_(std::move(leaveClass)) {}

std::optional<std::string> LeaveDuration::restDayRefusal(const ScheduledWorkClass& shift) const {
    if (isFixedLength(leaveClass_) || !shift.isRestDay()) return std::nullopt;
    return std::string("休息天不能請假！");
}

// Full day and morning hours get only a start, afternoon hours only an end, and half days both.
// Any type not named here is treated like the afternoon half day.
LeaveDuration::Times LeaveDuration::firstDay(const ScheduledWorkClass& shift) const {
    Times times;
    const bool morning = type_ == kFullDay || type_ == kMorning || type_ == kMorningHours;
    if (type_ != kAfternoonHours) times.start = shiftTime(morning ? shift.workStartTimeAm : shift.workStartTimePm);
    if (type_ != kFullDay && type_ != kMorningHours)
        times.end = shiftTime(morning ? shift.workEndTimeAm : shift.workEndTimePm);
    return times;
}

std::optional<hv::Date> LeaveDuration::lastDayEnd(const ScheduledWorkClass& shift) {
    return shiftTime(shift.workEndTimePm);
}

std::optional<LeaveDuration::Length> LeaveDuration::halfDay() const {
    if (!isHalfDay(type_)) return std::nullopt;
    return Length{"1天", "0.5天", {}};
}

LeaveDuration::Length LeaveDuration::hours(std::optional<hv::Date> start, std::optional<hv::Date> end) {
    // A missing end gives 0 hours, which falls through to the refusal.
    const double hours = start && end ? end->timeIntervalSinceDate(*start) / kHour : 0;
    // Only exact whole hours pass: 08:00 to 10:00 is 2 hours, or 2 / 8 = 0.25 of a day, while 90
    // minutes is refused.
    if (hours == 1 || hours == 2 || hours == 3) return {"1天", applyDaysText(hours / 8), {}};
    return {kNoInfo, kNoInfo, "小時假必須請1、2、3小時"};
}

LeaveDuration::Length LeaveDuration::fullDays(std::optional<hv::Date> start, std::optional<hv::Date> end,
                                              std::optional<hv::Date> lastDay) {
    if (!start || !end || *end < *start) return {kNoInfo, kNoInfo, {}};
    // A night shift on 31 December ends on 1 January; comparing with the last schedule day keeps
    // such a leave within one year.
    if (yearOf(*start) != yearOf(lastDay.value_or(*end))) return {{}, {}, "此假別不能跨年申請，請分兩筆請假！"};
    // The added 1 counts the first day: from the 6th at 08:00 to the 7th at 17:00 is 33 hours,
    // 1.375 + 1 = 2.375, floored to 2.
    const double days = std::floor(end->timeIntervalSinceDate(*start) / kDay + 1);
    return {std::to_string(static_cast<long>(days)) + "天", {}, {}};
}

// A morning start of 08:00 allows an end from 09:00 to 11:00; an afternoon end of 17:00 allows a
// start from 14:00 to 16:00. Without that known end of the shift there is no range.
std::optional<std::pair<hv::Date, hv::Date>> LeaveDuration::hourRange(std::optional<hv::Date> start,
                                                                      std::optional<hv::Date> end) const {
    if (type_ == kMorningHours && start)
        return std::pair{start->dateByAddingTimeInterval(kHour), start->dateByAddingTimeInterval(3 * kHour)};
    if (type_ == kAfternoonHours && end)
        return std::pair{end->dateByAddingTimeInterval(-3 * kHour), end->dateByAddingTimeInterval(-kHour)};
    return std::nullopt;
}

hv::Date LeaveDuration::lastFixedDay(hv::Date first, long days) {
    // The first day counts too, so 15 days from the 1st end on the 15th.
    return first.dateByAddingTimeInterval(double(days - 1) * kDay);
}
