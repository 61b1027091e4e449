#include <gtest/gtest.h>

#include "platform/foundation/TimeZone.h"
#include "union/womencare/WomenCareRules.h"
#include "union/womencare/WorkplaceTree.h"

namespace {

using namespace WomenCareRules;

Day careDay(const char* text) { return CampusDays::dayOf(text).value(); }
std::string careText(const Day& day) { return CampusDays::dayText(day); }
hv::Date at(const char* day, double hoursGmt) {
    return CampusDays::startOf(careDay(day)).dateByAddingTimeInterval(hoursGmt * 3600);
}

// Nine months and 14 days on, carried by the pregnancy month's length; a day the target
// month lacks is its last day, so the expected day is always a real one.
TEST(WomenCareRulesTest, TheExpectedDayIsAlwaysADayOfItsMonth) {
    struct Case {
        const char *pregnancy, *expected;
    } cases[] = {
        {"2020-05-10", "2021-02-24"}, {"2020-05-25", "2021-03-08"}, {"2020-01-20", "2020-11-03"},
        {"2020-03-20", "2021-01-03"}, {"2020-03-31", "2021-01-14"}, {"2020-02-16", "2020-12-01"},
        {"2020-05-15", "2021-02-28"},  // 29 February 2021 does not exist
        {"2020-05-17", "2021-02-28"},  // nor the 31st
        {"2019-05-16", "2020-02-29"},  // a leap year keeps its 29th
        {"2019-05-17", "2020-02-29"},
        {"2020-07-17", "2021-04-30"},  // 31 April
        {"2020-12-17", "2021-09-30"},  // 31 September
        {"2020-12-18", "2021-10-01"},
    };
    for (const auto& c : cases) EXPECT_EQ(careText(expectedChildbirth(careDay(c.pregnancy))), c.expected) << c.pregnancy;
}

TEST(WomenCareRulesTest, NursingEndsTheDayBeforeTheFirstBirthdayAndLateMeansAfterTheMothers24th) {
    struct Case {
        const char *born, *last;
    } lasts[] = {{"2020-06-15", "2021-06-14"}, {"2020-03-01", "2021-02-28"}, {"2019-03-01", "2020-02-29"},
                 {"2020-01-01", "2020-12-31"}, {"2020-02-29", "2021-02-28"}};
    for (const auto& c : lasts) EXPECT_EQ(careText(lastNursingDay(careDay(c.born))), c.last) << c.born;

    const auto mother = CampusDays::dayOf("1996-06-15");
    struct Late {
        const char* born;
        bool late;
    } lates[] = {{"2020-06-16", true}, {"2020-06-15", false}, {"2020-06-14", false}, {"2021-01-01", true},
                 {"2020-07-01", true}, {"2019-12-31", false}};
    for (const auto& c : lates) EXPECT_EQ(lateChildbirth(careDay(c.born), mother), c.late) << c.born;
    // Without the mother's birth date the answer is not known.
    EXPECT_EQ(lateChildbirth(careDay("2020-06-16"), CampusDays::dayOf("暫無數據")), std::nullopt);
}

TEST(WomenCareRulesTest, TheEarliestDaysOfferedFollowTheCalendar) {
    struct Case {
        const char *today, *pregnancy, *birth;
    } cases[] = {
        {"2020-03-10", "2019-05-28", "2019-03-11"}, {"2020-03-20", "2019-06-07", "2019-03-21"},
        {"2020-11-05", "2020-01-23", "2019-11-06"}, {"2020-06-15", "2019-09-02", "2019-06-16"},
        {"2020-06-30", "2019-09-17", "2019-07-01"}, {"2021-02-28", "2020-05-15", "2020-03-01"},
        {"2020-02-28", "2019-05-15", "2019-03-01"}, {"2020-12-31", "2020-03-18", "2020-01-01"},
        {"2020-11-30", "2020-02-16", "2019-12-01"},  // nine months back lands on 29 February
    };
    for (const auto& c : cases) {
        EXPECT_EQ(careText(earliestPregnancyDay(careDay(c.today))), c.pregnancy) << c.today;
        EXPECT_EQ(careText(earliestChildBirthday(careDay(c.today))), c.birth) << c.today;
    }
}

// The week counts from 00:00 GMT of the pregnancy day; before that it is 0.
TEST(WomenCareRulesTest, PregnancyWeeksStartAtMidnightGmt) {
    struct Case {
        const char* now;
        double hours;
        long week;
    } cases[] = {{"2020-05-10", 1, 1},  {"2020-05-16", 23, 1}, {"2020-05-17", 0, 2},
                 {"2020-05-23", 12, 2}, {"2020-05-09", 20, 0}, {"2020-08-02", 0, 13}};
    for (const auto& c : cases) EXPECT_EQ(pregnancyWeek(at(c.now, c.hours), careDay("2020-05-10")), c.week) << c.now;
}

// A pick is its day at the campus in every zone the phone may be in, and so is "today".
TEST(WomenCareRulesTest, APickIsItsCampusDayWhateverThePhonesZone) {
    const std::string before = hv::TimeZone::device().name();
    struct Case {
        const char* zone;
        double hoursGmt;  // on 2020-06-15
        const char *campus, *today;
    } cases[] = {
        {"GMT", 10, "2020-06-15", "2020-06-15"},           {"GMT", 17, "2020-06-16", "2020-06-16"},
        {"Asia/Shanghai", 17, "2020-06-16", "2020-06-16"}, {"Asia/Shanghai", -9, "2020-06-14", "2020-06-14"},
        {"America/Bogota", 3, "2020-06-15", "2020-06-15"}, {"America/Bogota", 20, "2020-06-16", "2020-06-16"},
    };
    for (const auto& c : cases) {
        hv::TimeZone::setDevice(c.zone);
        const hv::Date moment = at("2020-06-15", c.hoursGmt);
        EXPECT_EQ(careText(CampusDays::campusDay(moment)), c.campus) << c.zone << " " << c.hoursGmt;
        EXPECT_EQ(careText(today(moment)), c.today) << c.zone << " " << c.hoursGmt;
    }
    hv::TimeZone::setDevice(before);
}

// The place's text names what the tree knows; the picker's numbers stay empty for a
// column without rows, so they always match the names shown.
TEST(WomenCareRulesTest, APlaceIsNamedFromTheTree) {
    WorkplaceTree tree;
    tree.replace({WorkplaceArea{.areaNo = "01", .areaName = "一廠區",
                                .loftList = {WorkplaceBuilding{.loftNo = "L01", .loftName = "A棟",
                                                               .floorList = {WorkplaceFloor{.floorNo = "F01", .floorName = "1樓"}}},
                                             WorkplaceBuilding{.loftNo = "L02", .loftName = ""}}},
                  WorkplaceArea{.areaNo = "03", .areaName = "宿舍區"}});
    struct Case {
        WorkplacePlace place;
        std::optional<std::string> text;
    } cases[] = {
        {{"01", "L01", "F01"}, "一廠區-A棟-1樓"}, {{"01", "L01", "F09"}, "一廠區-A棟"},
        {{"01", "L09", "F01"}, "一廠區"},          {{"03", "", ""}, "宿舍區"},
        {{"09", "L01", "F01"}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(tree.nameOf(c.place), c.text) << c.place.key();

    ASSERT_TRUE(tree.placeAt({1, 0, 0}));
    EXPECT_EQ(tree.placeAt({1, 0, 0})->key(), "03--");
    EXPECT_EQ(tree.rows(1, {1}), std::vector<std::string>{});
    EXPECT_EQ(tree.rows(2, {0, 0}), std::vector<std::string>{"1樓"});
    EXPECT_FALSE(WorkplaceTree().placeAt({0, 0, 0}));
}

}  // namespace
