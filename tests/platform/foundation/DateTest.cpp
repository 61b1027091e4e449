/*
 * Checks date parsing and formatting, time zones, the clock behind Date::now, and calendar
 * arithmetic. Expected values are mostly epoch seconds, so that a zone mistake shows up as a shift
 * of whole hours. The formatter tests go from text to instant and back, while the calendar tests
 * build an instant with at() and split it again with the same calendar. The device zone is static
 * state: a test that depends on it sets it first.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"

using namespace hv;

namespace {
const Locale kChina("zh_Hans_CN");
const char* kShanghai = "Asia/Shanghai";

// A text that doesn't parse comes back as an empty optional, which lets the accepting and the
// refusing tests share this helper.
std::optional<double> parsed(const char* pattern, const char* zone, const char* text) {
    auto d = DateFormatter(pattern, kChina, TimeZone(zone)).parse(text);
    return d ? std::optional<double>(d->timeIntervalSince1970()) : std::nullopt;
}
}  // namespace

TEST(DateFormatterTest, ParsesEachPatternInItsZone) {
    struct Case {
        const char* pattern;
        const char* zone;
        const char* text;
        double epoch;
    };
    // Shanghai is 8 hours ahead of GMT, so the same wall time is 28800 seconds earlier there:
    // 1462089600 - 28800 = 1462060800. In the row with the day-half marker, 下午 turns 2:05 into
    // 14:05, which is 06:05 GMT.
    const Case cases[] = {
        {"yyyy-MM-dd'T'HH:mm:ss", kShanghai, "2016-05-01T08:00:00", 1462060800},
        {"yyyy-MM-dd'T'HH:mm:ss", "GMT", "2016-05-01T08:00:00", 1462089600},
        {"yyyy-MM-dd", kShanghai, "2016-05-01", 1462032000},
        {"yyyy-MM-dd HH:mm:ss", kShanghai, "2016-05-01 08:30:15", 1462062615},
        {"yyyy-MM-dd HH:mm", "GMT", "2016-05-01 08:00", 1462089600},
        {"yyyy年MM月dd日", kShanghai, "2016年05月01日", 1462032000},
        {"yyyy/MM/dd", kShanghai, "2016/05/01", 1462032000},
        {"yyyy年M月d日 E ah:mm", kShanghai, "2016年5月1日 周日 下午2:05", 1462082700},
        // Fields the pattern lacks come from 2000-01-01, so a leap day reads.
        {"HH:mm", "GMT", "00:30", 946686600},
        {"MM-dd", kShanghai, "02-29", 951753600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.zone + " / " + c.text);
        auto got = parsed(c.pattern, c.zone, c.text);
        ASSERT_TRUE(got.has_value());
        EXPECT_DOUBLE_EQ(*got, c.epoch);
    }
}

TEST(DateFormatterTest, RefusesTextsThatDoNotFitThePattern) {
    struct Case {
        const char* pattern;
        const char* text;
    };
    // Impossible dates and hours are refused rather than rolled over, so 2016-02-30 does not
    // become 1 March. This is stricter than Calendar, which takes month 13 as January of the next
    // year.
    const Case cases[] = {
        {"yyyy-MM-dd", "2016-13-45"},
        {"yyyy-MM-dd", "2016-02-30"},
        {"yyyy-MM-dd", "2015-02-29"},
        {"yyyy-MM-dd", ""},
        {"yyyy-MM-dd", "abc"},
        {"yyyy-MM-dd", "2016-05-01T08:00:00"},  // text left over
        {"yyyy-MM-dd'T'HH:mm:ss", "2016-05-01"},
        {"HH:mm", "25:00"},
        {"yyyy年MM月dd日", "2016-05-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.text);
        EXPECT_FALSE(parsed(c.pattern, kShanghai, c.text).has_value());
    }
}

TEST(DateFormatterTest, FormatsInTheFormattersZoneAndLocale) {
    const Date instant = Date::fromTimeIntervalSince1970(1462082700);  // 2016-05-01 06:05 GMT, a Sunday
    struct Case {
        const char* pattern;
        const char* zone;
        const char* expected;
    };
    // One instant reads 14:05 in Shanghai, 06:05 in GMT and 02:05 in New York, which is on summer
    // time. The day-half marker follows the zone too: 下午 in Shanghai, 上午 in GMT.
    const Case cases[] = {
        {"yyyy-MM-dd'T'HH:mm:ss", kShanghai, "2016-05-01T14:05:00"},
        {"yyyy-MM-dd'T'HH:mm:ss", "America/New_York", "2016-05-01T02:05:00"},
        {"yyyy年MM月dd日", kShanghai, "2016年05月01日"},
        {"yyyy年M月d日 E ah:mm", kShanghai, "2016年5月1日 周日 下午2:05"},
        {"yyyy年M月d日 E ah:mm", "GMT", "2016年5月1日 周日 上午6:05"},
        {"yyyy年MM月dd日 EE HH:mm", "GMT", "2016年05月01日 周日 06:05"},
        {"yyyy/MM/dd", "America/New_York", "2016/05/01"},
        {"HH:mm", kShanghai, "14:05"},
        {"MM-dd", kShanghai, "05-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.zone);
        EXPECT_EQ(DateFormatter(c.pattern, kChina, TimeZone(c.zone)).format(instant), c.expected);
    }
}

TEST(DateFormatterTest, DefaultsToTheDeviceZone) {
    // The device zone has to be known before a formatter is built without a zone of its own, or
    // the expected hour would depend on the machine.
    TimeZone::setDevice(kShanghai);
    DateFormatter f("yyyy-MM-dd HH:mm", kChina);
    EXPECT_EQ(f.timeZone().name(), kShanghai);
    EXPECT_EQ(f.format(Date::fromTimeIntervalSince1970(1462089600)), "2016-05-01 16:00");
    f.setTimeZone(TimeZone::gmt());
    EXPECT_EQ(f.format(Date::fromTimeIntervalSince1970(1462089600)), "2016-05-01 08:00");
}

TEST(TimeZoneTest, OffsetsNamesAndUnknownIds) {
    const Date winter = Date::fromTimeIntervalSince1970(1451577600);  // 2015-12-31 16:00 GMT
    const Date summer = Date::fromTimeIntervalSince1970(1462089600);
    EXPECT_EQ(TimeZone(kShanghai).secondsFromGMT(summer), 28800);
    // New York is 5 hours behind GMT in winter (-18000) and 4 in summer (-14400), so the offset
    // depends on the date passed in, not on the zone alone.
    EXPECT_EQ(TimeZone("America/New_York").secondsFromGMT(winter), -18000);
    EXPECT_EQ(TimeZone("America/New_York").secondsFromGMT(summer), -14400);
    EXPECT_EQ(TimeZone::gmt().secondsFromGMT(summer), 0);
    // An unknown id is handled in two ways: named() reports it with an empty optional, while the
    // constructor silently falls back to GMT. Code that must notice a bad id has to use named().
    EXPECT_FALSE(TimeZone::named("Nowhere/Atlantis").has_value());
    EXPECT_EQ(TimeZone("Nowhere/Atlantis").name(), "GMT");
    ASSERT_TRUE(TimeZone::named(kShanghai).has_value());
    TimeZone::setDevice("America/New_York");
    EXPECT_EQ(TimeZone::device().name(), "America/New_York");
}

TEST(DateTest, NowFollowsTheManualClock) {
    ManualClockScope clock;
    const double start = Date::now().timeIntervalSince1970();
    // Under the manual clock, time starts at a fixed instant, the beginning of 2026 in GMT, and
    // the later checks count on it moving only through advance().
    EXPECT_DOUBLE_EQ(start, 1767225600);
    clock.clock().advance(Seconds(1.5));
    EXPECT_DOUBLE_EQ(Date::now().timeIntervalSince1970(), start + 1.5);
    EXPECT_LT(Date::fromTimeIntervalSince1970(start), Date::now());
    EXPECT_DOUBLE_EQ(Date::now().timeIntervalSinceDate(Date::fromTimeIntervalSince1970(start)), 1.5);
}

namespace {
// The fields are passed on unchecked, so a caller can hand over month 13 to test rolling over.
// They are read in the zone of the calendar given, and the time defaults to midnight.
Date at(const Calendar& cal, int y, int m, int d, int h = 0, int min = 0) {
    DateComponents c;
    c.year = y;
    c.month = m;
    c.day = d;
    c.hour = h;
    c.minute = min;
    return cal.dateFromComponents(c);
}
}  // namespace

TEST(CalendarTest, ComponentsInTheCalendarsZone) {
    const Date instant = Date::fromTimeIntervalSince1970(1451577600);  // 2015-12-31 16:00 GMT
    // Eight hours after 16:00 is midnight, so day, month and year all change between the two
    // zones. Weekdays count from Sunday as 1, which makes Friday 6 and Thursday 5.
    auto shanghai = Calendar(TimeZone(kShanghai)).components(instant);
    EXPECT_EQ(shanghai.year, 2016);
    EXPECT_EQ(shanghai.month, 1);
    EXPECT_EQ(shanghai.day, 1);
    EXPECT_EQ(shanghai.hour, 0);
    EXPECT_EQ(shanghai.weekday, 6);  // Friday
    auto gmt = Calendar(TimeZone::gmt()).components(instant);
    EXPECT_EQ(gmt.year, 2015);
    EXPECT_EQ(gmt.day, 31);
    EXPECT_EQ(gmt.hour, 16);
    EXPECT_EQ(gmt.weekday, 5);
}

TEST(CalendarTest, AddingMonthsAndYearsClampsToTheMonthsEnd) {
    Calendar cal{TimeZone(kShanghai)};
    struct Case {
        int y, m, d;
        int months, years;
        int ey, em, ed;
    };
    // The target month is found first, then the day is cut to its length. 31 August plus 13 months
    // is September 2017, which has 30 days, so the result is the 30th. From 29 February, one year
    // on gives the 28th, but four years on keeps the 29th.
    const Case cases[] = {
        {2016, 1, 31, 1, 0, 2016, 2, 29},
        {2015, 1, 31, 1, 0, 2015, 2, 28},
        {2016, 3, 31, -1, 0, 2016, 2, 29},
        {2016, 12, 15, 1, 0, 2017, 1, 15},
        {2016, 8, 31, 13, 0, 2017, 9, 30},
        {2016, 2, 29, 0, 1, 2017, 2, 28},
        {2016, 2, 29, 0, 4, 2020, 2, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d << " +" << c.months << "m +" << c.years << "y");
        Date start = at(cal, c.y, c.m, c.d, 10, 30);
        // A row sets either months or years. Non-zero months win, so years in such a row would be
        // ignored.
        Date moved = c.months ? cal.addingMonths(start, c.months) : cal.addingYears(start, c.years);
        auto got = cal.components(moved);
        EXPECT_EQ(got.year, c.ey);
        EXPECT_EQ(got.month, c.em);
        EXPECT_EQ(got.day, c.ed);
        EXPECT_EQ(got.hour, 10);
        EXPECT_EQ(got.minute, 30);
    }
    // Days are counted rather than clamped: 28 February 2016 plus two passes the leap day and
    // reaches 1 March.
    auto nextDay = cal.components(cal.addingDays(at(cal, 2016, 2, 28), 2));
    EXPECT_EQ(nextDay.month, 3);
    EXPECT_EQ(nextDay.day, 1);
}

TEST(CalendarTest, DaysInMonthStartOfDayAndRollOver) {
    Calendar cal{TimeZone(kShanghai)};
    EXPECT_EQ(cal.daysInMonth(2016, 2), 29);
    EXPECT_EQ(cal.daysInMonth(2015, 2), 28);
    // A century year is a leap year only when 400 divides it, so 2100 has a 28-day February and
    // 2000 a 29-day one.
    EXPECT_EQ(cal.daysInMonth(2100, 2), 28);
    EXPECT_EQ(cal.daysInMonth(2000, 2), 29);
    EXPECT_EQ(cal.daysInMonth(2016, 4), 30);
    EXPECT_EQ(cal.daysInMonth(at(cal, 2016, 12, 5)), 31);
    // Midnight is the calendar's own: the start of 1 May in Shanghai is 16:00 GMT on 30 April.
    EXPECT_DOUBLE_EQ(cal.startOfDay(at(cal, 2016, 5, 1, 23, 59)).timeIntervalSince1970(), 1462032000);
    auto rolled = cal.components(at(cal, 2016, 13, 1));
    EXPECT_EQ(rolled.year, 2017);
    EXPECT_EQ(rolled.month, 1);
}

// Week 1 is the first week with at least minimumDays days in the new year. With Monday first and a
// minimum of 4, the week holding 1 January 2016 has only three days in 2016 (Friday to Sunday), so
// it is week 53 of 2015. With a minimum of 1 it is already week 1.
TEST(CalendarTest, WeekOfYearFollowsFirstWeekdayAndMinimumDays) {
    struct Case {
        int firstWeekday, minimumDays;
        int y, m, d;
        int week, weekYear;
    };
    // 2016-01-01 is a Friday, 2016-01-03 a Sunday.
    const Case cases[] = {
        {1, 1, 2016, 1, 1, 1, 2016},   {1, 1, 2016, 1, 3, 2, 2016},   {2, 1, 2016, 1, 3, 1, 2016},
        {2, 1, 2016, 1, 4, 2, 2016},   {2, 4, 2016, 1, 1, 53, 2015},  {2, 4, 2016, 1, 4, 1, 2016},
        {1, 1, 2016, 12, 31, 53, 2016}, {2, 4, 2016, 12, 31, 52, 2016},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.firstWeekday << " min " << c.minimumDays << " " << c.y << "-"
                                        << c.m << "-" << c.d);
        Calendar cal(TimeZone::gmt());
        cal.setFirstWeekday(c.firstWeekday);
        cal.setMinimumDaysInFirstWeek(c.minimumDays);
        auto got = cal.components(at(cal, c.y, c.m, c.d, 12));
        EXPECT_EQ(got.weekOfYear, c.week);
        EXPECT_EQ(got.yearForWeekOfYear, c.weekYear);
    }
}

TEST(DateFormatterTest, LocaleIdsAreReadCaseInsensitively) {
    // The app writes "zh_Hans_cn"; it must read as the Chinese locale, not fall back.
    DateFormatter f("E a", Locale("zh_Hans_cn"), TimeZone::gmt());
    EXPECT_EQ(f.format(Date::fromTimeIntervalSince1970(1462082700)), "周日 上午");
    // The same instant under an English locale shows what a wrongly read Chinese id could be
    // mistaken for.
    EXPECT_EQ(DateFormatter("E a", Locale("en_US_POSIX"), TimeZone::gmt()).format(Date::fromTimeIntervalSince1970(1462082700)),
              "Sun AM");
}
