/*
 * Checks the date arithmetic of LeaveDuration: the times a shift gives each leave type, the length
 * of a leave, the refusal of rest days and the range offered for hour leave. Dates are written and
 * compared as text through the helpers below, which both use GMT, so the results do not depend on
 * the zone of the machine. No form or server is involved; shifts are built by hand.
 */
#include <gtest/gtest.h>

#include "forms/leave/LeaveDuration.h"
#include "forms/leave/LeaveKinds.h"
#include "forms/model/ScheduledWorkClass.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"

namespace {

using namespace LeaveKinds;

// The text must match the pattern exactly, because the parsed optional is dereferenced without a
// check.
hv::Date at(const std::string& text) {
    return *hv::DateFormatter("yyyy-MM-dd HH:mm", std::nullopt, hv::TimeZone::gmt()).parse(text);
}
// An absent date becomes "-", so a table row can expect "no time set" as plain text.
std::string text(std::optional<hv::Date> date) {
    return date ? hv::DateFormatter("yyyy-MM-dd HH:mm", std::nullopt, hv::TimeZone::gmt()).format(*date) : "-";
}
// A day shift of 08:00 to 12:00 and 13:30 to 17:30. The class number alone makes it a rest day;
// the times stay filled in either way.
ScheduledWorkClass shiftOn(const std::string& day, const std::string& classNo = "A1") {
    ScheduledWorkClass shift;
    shift.workClassNo = classNo;
    shift.workStartTimeAm = day + " 08:00";
    shift.workEndTimeAm = day + " 12:00";
    shift.workStartTimePm = day + " 13:30";
    shift.workEndTimePm = day + " 17:30";
    return shift;
}

TEST(LeaveDurationTest, TheFirstDaysShiftSetsTheTimesEachTypeDoesNotLeaveToThePerson) {
    struct Case {
        const char* type;
        std::string start, end, days, workDays;
    } cases[] = {
        {kFullDay, "2016-12-05 08:00", "-", "", ""},
        {kMorning, "2016-12-05 08:00", "2016-12-05 12:00", "1天", "0.5天"},
        {kAfternoon, "2016-12-05 13:30", "2016-12-05 17:30", "1天", "0.5天"},
        {kMorningHours, "2016-12-05 08:00", "-", "", ""},
        {kAfternoonHours, "-", "2016-12-05 17:30", "", ""},
    };
    // Times a type leaves to the person stay empty: full days lack an end, morning hours an end
    // and afternoon hours a start.
    for (const auto& c : cases) {
        LeaveDuration leave(c.type, "事假");
        auto times = leave.firstDay(shiftOn("2016-12-05"));
        EXPECT_EQ(text(times.start), c.start) << c.type;
        EXPECT_EQ(text(times.end), c.end) << c.type;
        auto half = leave.halfDay();
        // Only the half-day types know their length from the shift alone, one day counted as 0.5
        // working days. For the others halfDay() is empty and both sides reduce to "/".
        EXPECT_EQ(half ? half->days + "/" + half->workDays : "/", c.days + "/" + c.workDays) << c.type;
    }
    // The last day of a full-day leave ends with the afternoon part of its own shift, not the
    // first day's.
    EXPECT_EQ(text(LeaveDuration::lastDayEnd(shiftOn("2016-12-06"))), "2016-12-06 17:30");
}

// Each expected Length lists days, workDays and refusal. Full days leave workDays empty, since
// only their calendar length is worked out here. A missing or reversed end gives kNoInfo without a
// refusal, whereas hour leave with a missing start is refused in words.
TEST(LeaveDurationTest, LengthsOfFullDaysAndHours) {
    struct Case {
        const char* name;
        bool hours;
        std::optional<hv::Date> start, end;
        LeaveDuration::Length expected;
        std::optional<hv::Date> lastDay = std::nullopt;  // the last schedule day, where known
    } cases[] = {
        {"one full day", false, at("2016-12-05 08:00"), at("2016-12-05 17:30"), {"1天", "", ""}},
        {"two full days", false, at("2016-12-05 08:00"), at("2016-12-06 17:30"), {"2天", "", ""}},
        {"an end before the start", false, at("2016-12-06 08:00"), at("2016-12-05 17:30"), {kNoInfo, kNoInfo, ""}},
        {"no end yet", false, at("2016-12-05 08:00"), std::nullopt, {kNoInfo, kNoInfo, ""}},
        {"across the new year", false, at("2016-12-30 08:00"), at("2017-01-02 17:30"),
         {"", "", "此假別不能跨年申請，請分兩筆請假！"}},
        {"across the new year by its days", false, at("2016-12-30 08:00"), at("2017-01-02 17:30"),
         {"", "", "此假別不能跨年申請，請分兩筆請假！"}, at("2017-01-02 00:00")},
        // A night shift counts by the day it starts on.
        {"the night starting on New Year's Eve", false, at("2016-12-31 20:00"), at("2017-01-01 05:00"),
         {"1天", "", ""}, at("2016-12-31 00:00")},
        {"two nights up to New Year's Eve", false, at("2016-12-30 20:00"), at("2017-01-01 05:00"),
         {"2天", "", ""}, at("2016-12-31 00:00")},
        {"one hour", true, at("2016-12-05 08:00"), at("2016-12-05 09:00"), {"1天", "0.125天", ""}},
        {"two hours", true, at("2016-12-05 15:30"), at("2016-12-05 17:30"), {"1天", "0.25天", ""}},
        {"three hours", true, at("2016-12-05 08:00"), at("2016-12-05 11:00"), {"1天", "0.375天", ""}},
        {"four hours", true, at("2016-12-05 08:00"), at("2016-12-05 12:00"), {kNoInfo, kNoInfo, "小時假必須請1、2、3小時"}},
        {"half an hour", true, at("2016-12-05 08:00"), at("2016-12-05 08:30"), {kNoInfo, kNoInfo, "小時假必須請1、2、3小時"}},
        {"no start", true, std::nullopt, at("2016-12-05 17:30"), {kNoInfo, kNoInfo, "小時假必須請1、2、3小時"}},
    };
    for (const auto& c : cases) {
        // Hours are counted against an eight-hour day, so 15:30 to 17:30 gives 2 / 8 = 0.25. For
        // full days the last schedule day, when given, replaces the end time in the count and the
        // year check: an end at 05:00 on 1 January still belongs to 31 December.
        auto got = c.hours ? LeaveDuration::hours(c.start, c.end) : LeaveDuration::fullDays(c.start, c.end, c.lastDay);
        EXPECT_EQ(got.days, c.expected.days) << c.name;
        EXPECT_EQ(got.workDays, c.expected.workDays) << c.name;
        EXPECT_EQ(got.refusal, c.expected.refusal) << c.name;
    }
}

// The refusal needs both a rest-day shift and a class of free length, so 婚假 passes on the same
// shift that stops 事假.
TEST(LeaveDurationTest, ARestDayTakesNoLeaveButForAFixedLengthClass) {
    const auto rest = shiftOn("2016-12-10", ScheduledWorkClass::kRestDay);
    EXPECT_EQ(LeaveDuration(kFullDay, "事假").restDayRefusal(rest), "休息天不能請假！");
    EXPECT_EQ(LeaveDuration(kMorning, "病假").restDayRefusal(rest), "休息天不能請假！");
    EXPECT_EQ(LeaveDuration(kFullDay, "婚假").restDayRefusal(rest), std::nullopt);
    EXPECT_EQ(LeaveDuration(kFullDay, "事假").restDayRefusal(shiftOn("2016-12-09")), std::nullopt);
    // A fixed length runs on over the rest days between.
    EXPECT_EQ(text(LeaveDuration::lastFixedDay(at("2016-12-05 08:00"), 30)), "2017-01-03 08:00");
}

// The range is measured from the shift time that is fixed for the type: morning leave runs forward
// from 08:00 to give 09:00 to 11:00, afternoon leave runs back from 17:30 to give 14:30 to 16:30.
TEST(LeaveDurationTest, TheFarEndOfHourLeaveLiesOneToThreeHoursFromTheShifts) {
    const auto start = at("2016-12-05 08:00"), end = at("2016-12-05 17:30");
    auto morning = LeaveDuration(kMorningHours, "事假").hourRange(start, std::nullopt);
    ASSERT_TRUE(morning);
    EXPECT_EQ(text(morning->first) + " " + text(morning->second), "2016-12-05 09:00 2016-12-05 11:00");
    auto afternoon = LeaveDuration(kAfternoonHours, "事假").hourRange(std::nullopt, end);
    ASSERT_TRUE(afternoon);
    EXPECT_EQ(text(afternoon->first) + " " + text(afternoon->second), "2016-12-05 14:30 2016-12-05 16:30");
    EXPECT_FALSE(LeaveDuration(kFullDay, "事假").hourRange(start, end));
    // Morning hours need the shift's start; an end alone gives no range.
    EXPECT_FALSE(LeaveDuration(kMorningHours, "事假").hourRange(std::nullopt, end));
}

}  // namespace
