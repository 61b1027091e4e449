#include <gtest/gtest.h>

#include "union/cashgift/CashGiftRules.h"

namespace {

using namespace CashGiftRules;

Day day(const char* text) { return dayOf(text).value(); }

// Age counts calendar years at the event's day: never rounded up, no 365-day drift over
// leap years, never negative. Seniority counts 365-day years, written with two decimals
// rounded, as the server keeps it; its whole years are what its rule counts.
TEST(CashGiftRulesTest, AgeCountsCalendarYearsAndSeniority365DayYears) {
    struct Case {
        const char *from, *to;
        int completed;
        const char* seniority;
    } cases[] = {
        {"1993-09-20", "2016-09-19", 22, "23.01"},  // 22 years and 364 days: not yet 23 of age
        {"1993-09-20", "2016-09-20", 23, "23.02"},
        {"1993-09-20", "2016-04-20", 22, "22.60"},  // 22.597 rounds up
        {"2014-03-01", "2016-02-29", 1, "2.00"},    // 730 days are two seniority years
        {"2014-03-02", "2016-02-28", 1, "1.99"},    // 728 days: 1.9945 rounds down
        {"2014-03-01", "2016-03-01", 2, "2.00"},
        {"1992-02-29", "2015-02-28", 22, "23.01"},  // born on 29 February: completes on 1 March
        {"1992-02-29", "2015-03-01", 23, "23.02"},
        {"2016-06-01", "2016-05-01", 0, "0"},       // joined after the event
    };
    for (const auto& c : cases) {
        EXPECT_EQ(completedYears(day(c.from), day(c.to)), c.completed) << c.from << " to " << c.to;
        EXPECT_EQ(yearsText(seniorityYears(day(c.from), day(c.to)), 2), c.seniority) << c.from << " to " << c.to;
    }
    EXPECT_EQ(yearsText(seniorityYears(day("2014-03-01"), day("2016-09-01")), 1), "2.5");
}

TEST(CashGiftRulesTest, DeadlinesFallOnTheMonthsLastDayWhenTheDayIsMissing) {
    struct Case {
        const char* event;
        int months;
        const char* deadline;
    } cases[] = {
        // A marriage's two months, a birth's seven.
        {"2016-11-15", 2, "2017-01-15"}, {"2016-06-10", 7, "2017-01-10"}, {"2016-12-31", 2, "2017-02-28"},
        {"2015-12-30", 2, "2016-02-29"}, {"2016-07-31", 7, "2017-02-28"}, {"2016-03-31", 2, "2016-05-31"},
    };
    for (const auto& c : cases) EXPECT_EQ(dayText(deadline(day(c.event), c.months)), c.deadline) << c.event;
    // The deadline's day begins at 00:00 GMT.
    const double start = 1484438400;  // 2017-01-15T00:00:00Z
    EXPECT_TRUE(beforeDeadline(hv::Date::fromTimeIntervalSince1970(start - 1), day("2016-11-15"), 2));
    EXPECT_FALSE(beforeDeadline(hv::Date::fromTimeIntervalSince1970(start), day("2016-11-15"), 2));
}

TEST(CashGiftRulesTest, EligibilityNamesTheFirstRuleFailed) {
    struct Case {
        Applicant applicant;
        const char* failure;  // null: eligible
    } cases[] = {
        {{1, true, true, "0", 30}, kSeniorityTooShort},
        {{3, false, true, "0", 30}, kPerformanceFailed},
        {{3, true, true, "0", 22}, kTooYoungToMarry},
        {{3, true, true, "0", 23}, nullptr},
        {{3, true, true, "1", 24}, kTooYoungToMarry},
        {{3, true, true, "1", 25}, nullptr},
        {{3, true, false, "0", 23}, kTooYoungForBirth},
        {{3, true, false, "0", 24}, nullptr},
        {{3, true, false, "1", 25}, kTooYoungForBirth},
        {{2, true, false, "1", 26}, nullptr},
    };
    for (const auto& c : cases) {
        auto failure = eligibilityFailure(c.applicant);
        if (c.failure) EXPECT_EQ(failure.value_or("eligible"), c.failure);
        else EXPECT_FALSE(failure) << *failure;
    }
}

TEST(CashGiftRulesTest, TypedSpouseAndChildDataAreChecked) {
    EXPECT_TRUE(isChineseName("陳美"));
    EXPECT_TRUE(isChineseName("一二三四五六七八九十一二三四五六七八九十"));
    EXPECT_FALSE(isChineseName("陳"));
    EXPECT_FALSE(isChineseName("一二三四五六七八九十一二三四五六七八九十一"));
    EXPECT_FALSE(isChineseName("陳a美"));
    EXPECT_FALSE(isChineseName("陳 美"));
    EXPECT_TRUE(isIdNumber("44030119910506123x"));
    EXPECT_EQ(normalisedIdNumber(" 44030119910506123x "), "44030119910506123X");
    EXPECT_TRUE(isIdNumber("440301910506123"));
    EXPECT_FALSE(isIdNumber("4403019105061234"));
    EXPECT_FALSE(isIdNumber("44030119910506123Y"));
    EXPECT_TRUE(isBirthCertificateNumber("ab1234567"));
    EXPECT_TRUE(isBirthCertificateNumber("GD2015080123ABCDEFGH"));
    EXPECT_FALSE(isBirthCertificateNumber("ab123456"));
    EXPECT_FALSE(isBirthCertificateNumber("GD2015080123ABCDEFGHI"));
    EXPECT_FALSE(isBirthCertificateNumber("GD-2015080123"));
    EXPECT_EQ(normalisedEmpNo(" a1234567\n"), "A1234567");
}

TEST(CashGiftRulesTest, APickedMomentIsTheCampusDay) {
    // 2016-05-19 23:30 UTC is already 20 May on campus.
    EXPECT_EQ(dayText(campusDay(hv::Date::fromTimeIntervalSince1970(1463700600))), "2016-05-20");
    EXPECT_FALSE(dayOf("2016-02-30"));
    EXPECT_FALSE(dayOf(""));
    EXPECT_EQ(dayText(day("2016-03-01T00:00:00")), "2016-03-01");
}

}  // namespace
