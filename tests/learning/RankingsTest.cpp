#include <gtest/gtest.h>

#include <map>

#include "learning/study/StudyRankCell.h"
#include "learning/study/RankingPeriod.h"
#include "learning/study/RankingsViewController.h"
#include "platform/core/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/learning/LearningFixture.h"
#include "ui/menus/BarDropdownMenu.h"

namespace {

using hv::Json;

// Weeks begin on Sunday and week 1 holds 1 January, in one fixed zone.
hv::Calendar sundayCalendar() {
    hv::Calendar calendar(hv::TimeZone("Asia/Shanghai"));
    calendar.setFirstWeekday(1);
    calendar.setMinimumDaysInFirstWeek(1);
    return calendar;
}

RankingPeriod periodOn(int year, int month, int day) {
    auto calendar = sundayCalendar();
    return RankingPeriod(calendar, calendar.dateFromComponents({.year = year, .month = month, .day = day, .hour = 12}));
}

std::vector<std::string> weekTexts(const RankingPeriod& period) {
    std::vector<std::string> texts;
    for (const auto& week : period.weeks()) texts.push_back(week.text);
    return texts;
}

TEST(RankingPeriodTest, TheWeeksRunFromTheOneHoldingTodayBackToWeekOne) {
    struct Case {
        int day;
        const char* weekday;
    };
    // A Sunday ends the week it belongs to: no week ahead of today is offered.
    for (const Case& c : {Case{9, "Wednesday"}, Case{13, "Sunday"}}) {
        SCOPED_TRACE(c.weekday);
        auto period = periodOn(2016, 3, c.day);
        auto texts = weekTexts(period);
        ASSERT_EQ(texts.size(), 11u);
        EXPECT_EQ(texts.front(), "2016年第11周(03.07-03.13)");
        EXPECT_EQ(texts.back(), "2016年第 1周(12.28-01.03)");
        period.pickWeek(period.weeks().back());
        EXPECT_EQ(period.title(), "2016年第 1周排行榜");
        EXPECT_EQ(period.firstDate(), "2015-12-28T00:00:00");
        EXPECT_EQ(period.lastDate(), "2016-01-03T23:59:59");
        EXPECT_FALSE(period.canStepBack());
        EXPECT_TRUE(period.canStepForward());
    }
}

TEST(RankingPeriodTest, ABackStepFromWeekOneReachesTheLastWeekOfTheYearBefore) {
    struct Case {
        int year, month, day;
        std::string title, first, last;
    };
    const Case cases[] = {
        {2016, 1, 6, "2015年第52周排行榜", "2015-12-21T00:00:00", "2015-12-27T23:59:59"},
        {2017, 1, 4, "2016年第53周排行榜", "2016-12-26T00:00:00", "2017-01-01T23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto period = periodOn(c.year, c.month, c.day);
        period.pickWeek(period.weeks().back());
        period.stepBack();
        EXPECT_EQ(period.title(), c.title);
        EXPECT_EQ(period.firstDate(), c.first);
        EXPECT_EQ(period.lastDate(), c.last);
        period.stepForward();
        EXPECT_EQ(period.title(), std::to_string(c.year) + "年第1周排行榜");
    }
}

// In December's last days the week holding today is the next year's week 1; the weeks of
// this year, down to its week 1, lie behind it.
TEST(RankingPeriodTest, InDecembersLastDaysThisYearsWeeksLieBehindTheNextYearsFirst) {
    auto period = periodOn(2026, 12, 29);
    period.pickWeek(period.weeks().front());
    int steps = 0;
    while (period.canStepBack() && steps < 60) {
        period.stepBack();
        ++steps;
        EXPECT_TRUE(period.canStepForward());
    }
    EXPECT_EQ(steps, 52);
    EXPECT_EQ(period.title(), "2026年第1周排行榜");
    EXPECT_EQ(period.firstDate(), "2025-12-29T00:00:00");
    for (int press = 0; press < 52; ++press) period.stepForward();
    EXPECT_EQ(period.title(), "2027年第1周排行榜");
    EXPECT_FALSE(period.canStepForward());
}

TEST(RankingPeriodTest, YearsAndMonthsComeFromThePickersWithTheirEndsFromTheCalendar) {
    auto period = periodOn(2016, 3, 9);
    EXPECT_EQ(period.yearRows(), (std::vector<std::string>{"2016年", "2015年", "2014年", "2013年", "2012年"}));
    EXPECT_EQ(period.monthWheels()[0], (std::vector<std::string>{"2016年", "2015年", "2014年"}));
    EXPECT_EQ(period.monthWheels()[1][2], " 3月");
    EXPECT_EQ(period.title(), "歷史累計排名");
    EXPECT_EQ(period.firstDate(), "2015-01-01T00:00:00");

    period.pickMonth(0, 1);
    EXPECT_EQ(period.title(), "2016年 2月學霸排行榜");
    EXPECT_EQ(period.firstDate(), "2016-02-01T00:00:00");
    EXPECT_EQ(period.lastDate(), "2016-02-29T23:59:59");

    period.pickYear(1);
    EXPECT_EQ(period.title(), "2015年度學霸總排行榜");
    EXPECT_EQ(period.lastDate(), "2015-12-31T23:59:59");

    // From May of this year back month by month to the oldest January offered.
    period.pickMonth(0, 4);
    for (int press = 0; press < 17; ++press) period.stepBack();
    EXPECT_EQ(period.title(), "2014年12月學霸排行榜");
    for (int press = 0; press < 10; ++press) {
        EXPECT_TRUE(period.canStepBack());
        period.stepBack();
    }
    EXPECT_EQ(period.title(), "2014年2月學霸排行榜");
    period.stepBack();
    EXPECT_FALSE(period.canStepBack());
}

// The rankings page against a learning server: the ranking of each period asked.
class RankingsTest : public hv::test::LearningFixture {
protected:
    void SetUp() override {
        loginAs("A0001", "test-token", Json{{"empSex", "1"}});
        // Noon at the campus.
        auto calendar = hv::Calendar(hv::TimeZone("Asia/Shanghai"));
        const auto noon = calendar.dateFromComponents({.year = 2016, .month = 3, .day = 9, .hour = 12});
        clock().setWallNow(hv::WallTime(std::chrono::duration_cast<hv::WallTime::duration>(
            std::chrono::duration<double>(noon.timeIntervalSince1970()))));
    }
    // `total` learners; the own place `own` ("" none); the year period's answer `slow`.
    void answerRankings(int total, const std::string& own, double slow = 0) {
        server().answer("GET", actionPath(RankingsViewController::kOperation), [=](const auto& request) {
            auto [page, limit] = pageOf(request);
            Json rows = Json::array();
            const std::string from = request.query.at("startDate");
            for (long long i = (page - 1) * limit; i < page * limit && i < total; ++i)
                rows.push_back({{"rankingNum", "7"}, {"empNo", "B" + std::to_string(i + 1)}, {"empName", from.substr(0, 7)},
                                {"studyLength", "3723456"}});
            Json rank = own.empty() ? Json::object() : Json{{"rankingNum", own}, {"studyLength", "59999"}};
            hv::test::FakeResponse response{200, Json{{"userStudyRankings", rows}, {"total", total}, {"userRank", rank}}.dump()};
            if (from.starts_with("2015-01-01") && request.query.at("endDate").starts_with("2015-12")) response.delay = hv::Seconds(slow);
            return response;
        });
    }
    // The campus clock at `hour` o'clock of a day.
    void campusAt(int year, int month, int day, int hour) {
        auto calendar = hv::Calendar(hv::TimeZone("Asia/Shanghai"));
        const auto at = calendar.dateFromComponents({.year = year, .month = month, .day = day, .hour = hour});
        clock().setWallNow(hv::WallTime(std::chrono::duration_cast<hv::WallTime::duration>(
            std::chrono::duration<double>(at.timeIntervalSince1970()))));
    }
    // The week picker's rows as the screen shows them, the first chosen; the picker stays open.
    std::string weekWheel() {
        if (!driver().tap("更多排名").ok || !driver().tap("周排名").ok) return "no week picker: " + driver().screen();
        const std::string screen = driver().screen();
        const auto at = screen.find("wheel 0: ");
        if (at == std::string::npos) return "no wheel: " + screen;
        return screen.substr(at + 9, screen.find('\n', at) - at - 9);
    }
    std::shared_ptr<RankingsViewController> open() {
        page = std::make_shared<RankingsViewController>();
        show(page);
        settle();
        return page;
    }
    // Picks row `row` of the first wheel (the others stay at their first rows).
    void pick(const char* item, int row, bool waitForAnswer = true) {
        ASSERT_TRUE(driver().tap("更多排名").ok) << driver().screen();
        ASSERT_TRUE(driver().tap(item).ok) << driver().screen();
        ASSERT_TRUE(driver().pickRow(RankingsViewController::kPickerIdentifier, row).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("确定").ok) << driver().screen();
        if (waitForAnswer) settle();
    }
    std::shared_ptr<RankingsViewController> page;
};

TEST_F(RankingsTest, TheOwnPlaceShowsABadgeANumberOrNone) {
    struct Case {
        std::string own, badge, number, length;
    };
    const Case cases[] = {
        {"2", "rank2.png", "", "學習時長:59秒"},
        {"15", "", "15", "學習時長:59秒"},
        {"", "", "", "暫無排名"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.own);
        answerRankings(0, c.own);
        open();
        EXPECT_EQ(page->myNameLabel->text(), "我的排名");
        EXPECT_EQ(page->myStudyLenLabel->text(), c.length);
        const auto& marks = page->myRankNumView->subviews();
        EXPECT_EQ(marks.size(), c.own.empty() ? 0u : 1u);
        if (!c.badge.empty()) {
            auto badge = std::dynamic_pointer_cast<hv::ImageView>(marks.at(0));
            ASSERT_TRUE(badge);
            EXPECT_EQ(badge->image()->name(), c.badge);
        }
        if (!c.number.empty()) EXPECT_EQ(std::dynamic_pointer_cast<hv::Label>(marks.at(0))->text(), c.number);
        EXPECT_TRUE(page->rankings().rows().empty());
    }
}

TEST_F(RankingsTest, RowsArePlacedByPositionAndPagedToTheTotal) {
    answerRankings(25, "2");
    open();
    EXPECT_EQ(page->rankTitle->text(), "歷史累計排名");
    EXPECT_TRUE(page->lastBtn->isHidden());
    EXPECT_TRUE(page->nextBtn->isHidden());
    auto first = sentAction(RankingsViewController::kOperation).at(0);
    EXPECT_EQ(first.query.at("startDate"), "2015-01-01T00:00:00");
    EXPECT_EQ(first.query.at("endDate"), "2016-03-09T12:00:00");
    EXPECT_EQ(first.query.at("userNo"), "A0001");
    EXPECT_EQ(first.header("token").value_or(""), "test-token");
    // The record says 7; the first row is first.
    EXPECT_NE(driver().screen().find("B1--2015-01"), std::string::npos) << driver().screen();
    StudyRankCell cell;
    cell.setRanking(page->rankings().rows()[0], 1);
    EXPECT_EQ(std::dynamic_pointer_cast<hv::ImageView>(cell.rankView->subviews().at(0))->image()->name(), "rank1.png");
    EXPECT_EQ(cell.studyLengthLabel->text(), "學習時長:1小時2分鐘3秒");
    page->rankings().loadMore();
    settle();
    page->rankings().loadMore();
    settle();
    EXPECT_EQ(page->rankings().rows().size(), 25u);
    EXPECT_EQ(page->rankings().paging().footer()->title(hv::RefreshState::Refreshing), "數據加載中...\n共3頁,第3頁");
    page->rankings().loadMore();
    settle();
    EXPECT_EQ(sentAction(RankingsViewController::kOperation).size(), 3u);
    EXPECT_EQ(page->rankings().paging().footer()->state(), hv::RefreshState::NoMoreData);
}

TEST_F(RankingsTest, PickedPeriodsStepAndOnlyTheLatestAnswerFillsThePage) {
    answerRankings(3, "2", 0.5);
    open();
    ASSERT_NO_FATAL_FAILURE(pick("月排名", 0));
    EXPECT_EQ(page->rankTitle->text(), "2016年 1月學霸排行榜");
    EXPECT_FALSE(page->lastBtn->isHidden());
    ASSERT_TRUE(driver().tap("上一期").ok);
    settle();
    EXPECT_EQ(page->rankTitle->text(), "2015年12月學霸排行榜");
    EXPECT_EQ(sentAction(RankingsViewController::kOperation).back().query.at("endDate"), "2015-12-31T23:59:59");

    // The year 2015 answers late; the month asked after it answers first and stays.
    const auto before = server().requests().size();
    ASSERT_NO_FATAL_FAILURE(pick("年度排名", 1, false));
    ASSERT_TRUE(server().waitForRequests(before + 1));
    ASSERT_TRUE(driver().tap("下一期").ok);
    settle();
    EXPECT_EQ(page->rankTitle->text(), "2016年度學霸總排行榜");
    ASSERT_FALSE(page->rankings().rows().empty());
    EXPECT_EQ(page->rankings().rows()[0].empName, "2016-01");

    // Coming back on screen starts from the cumulative ranking again.
    page->viewWillAppear(false);
    settle();
    EXPECT_EQ(page->rankTitle->text(), "歷史累計排名");
}

// The periods offered run to today at the campus, on a device in any zone: late on 31
// December in GMT the campus is already in the new year.
TEST_F(RankingsTest, ThePeriodsRunToTodayAtTheCampusInEveryZone) {
    answerRankings(3, "2");
    hv::test::onEachPickingDevice(clock(), "2016-12-31", [&](const hv::test::DeviceMoment& moment) {
        const bool newYear = moment.gmtHour >= 16;
        open();
        pick("年度排名", 0);
        EXPECT_EQ(page->rankTitle->text(), newYear ? "2017年度學霸總排行榜" : "2016年度學霸總排行榜");
        EXPECT_TRUE(page->nextBtn->isHidden());
        pick("月排名", 0);
        EXPECT_EQ(page->rankTitle->text(), newYear ? "2017年 1月學霸排行榜" : "2016年 1月學霸排行榜");
    });
}

// The cumulative ranking runs up to now on the campus's clock (eight hours ahead of GMT),
// on a device in any zone.
TEST_F(RankingsTest, TheCumulativeRankingEndsNowOnTheCampusClockInEveryZone) {
    answerRankings(3, "2");
    hv::test::onEachPickingDevice(clock(), "2016-12-31", [&](const hv::test::DeviceMoment& moment) {
        const std::map<int, std::string> campusNow{
            {3, "2016-12-31T11:00:00"}, {16, "2017-01-01T00:30:00"}, {23, "2017-01-01T07:30:00"}};
        open();
        EXPECT_EQ(page->rankTitle->text(), "歷史累計排名");
        const auto asked = sentAction(RankingsViewController::kOperation);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().query.at("startDate"), "2015-01-01T00:00:00");
        EXPECT_EQ(asked.back().query.at("endDate"), campusNow.at(moment.gmtHour));
    });
}

// The weeks offered end with the one holding today; a step back reaches week 1 of this
// calendar year. In December's last days the week holding today is already the next
// year's week 1 and the only one offered, and the weeks of this year lie one step back.
TEST_F(RankingsTest, AWeekStepsBackToWeekOneOfThisCalendarYear) {
    struct Case {
        const char* today;
        int year, month, day;
        std::size_t offered;  // weeks in the picker
        const char* newest;   // its first row, which is picked
        const char* picked;   // the picked week's title
        const char* before;   // the week one step back ("" when 上一期 is hidden)
        const char* first;    // and its dates as sent
        const char* last;
        bool backAgain = true;  // 上一期 on the week before
    };
    const Case cases[] = {
        {"Sunday 2026-12-27", 2026, 12, 27, 52, "2026年第52周(12.21-12.27)", "2026年第52周排行榜", "2026年第51周排行榜",
         "2026-12-14T00:00:00", "2026-12-20T23:59:59"},
        {"Monday 2026-12-28", 2026, 12, 28, 1, "2027年第 1周(12.28-01.03)", "2027年第 1周排行榜", "2026年第52周排行榜",
         "2026-12-21T00:00:00", "2026-12-27T23:59:59"},
        {"Tuesday 2026-12-29", 2026, 12, 29, 1, "2027年第 1周(12.28-01.03)", "2027年第 1周排行榜", "2026年第52周排行榜",
         "2026-12-21T00:00:00", "2026-12-27T23:59:59"},
        {"Thursday 2026-12-31", 2026, 12, 31, 1, "2027年第 1周(12.28-01.03)", "2027年第 1周排行榜", "2026年第52周排行榜",
         "2026-12-21T00:00:00", "2026-12-27T23:59:59"},
        {"Friday 2027-01-01", 2027, 1, 1, 1, "2027年第 1周(12.28-01.03)", "2027年第 1周排行榜", "", "", ""},
        {"Sunday 2027-01-03", 2027, 1, 3, 1, "2027年第 1周(12.28-01.03)", "2027年第 1周排行榜", "", "", ""},
        {"Monday 2027-01-04", 2027, 1, 4, 2, "2027年第 2周(01.04-01.10)", "2027年第 2周排行榜", "2027年第1周排行榜",
         "2026-12-28T00:00:00", "2027-01-03T23:59:59", false},
        // A Sunday 1 January ends a week that began in December, the year before's last.
        {"Sunday 2017-01-01", 2017, 1, 1, 53, "2016年第53周(12.26-01.01)", "2016年第53周排行榜", "2016年第52周排行榜",
         "2016-12-19T00:00:00", "2016-12-25T23:59:59"},
    };
    answerRankings(3, "2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today);
        campusAt(c.year, c.month, c.day, 9);
        open();
        const std::string wheel = weekWheel();
        EXPECT_TRUE(wheel.starts_with("*" + std::string(c.newest) + "*")) << wheel;
        std::size_t rows = 1;
        for (auto at = wheel.find(" | "); at != std::string::npos; at = wheel.find(" | ", at + 1)) ++rows;
        EXPECT_EQ(rows, c.offered) << wheel;
        ASSERT_TRUE(driver().tap("确定").ok) << driver().screen();
        settle();
        EXPECT_EQ(page->rankTitle->text(), c.picked);
        EXPECT_TRUE(page->nextBtn->isHidden());
        EXPECT_EQ(page->lastBtn->isHidden(), !*c.before);
        if (!*c.before) continue;
        const auto asked = sentAction(RankingsViewController::kOperation).size();
        ASSERT_TRUE(driver().tap("上一期").ok) << driver().screen();
        settle();
        EXPECT_EQ(page->rankTitle->text(), c.before);
        const auto sent = sentAction(RankingsViewController::kOperation);
        ASSERT_EQ(sent.size(), asked + 1);
        EXPECT_EQ(sent.back().query.at("startDate"), c.first);
        EXPECT_EQ(sent.back().query.at("endDate"), c.last);
        EXPECT_EQ(page->lastBtn->isHidden(), !c.backAgain);
        EXPECT_FALSE(page->nextBtn->isHidden());
        EXPECT_NE(driver().screen().find("B1--" + std::string(c.first).substr(0, 7)), std::string::npos);
    }
}

// The years step back one a tap to the oldest the picker offers, four before this one,
// each asked with its own dates and filling the rows; there 上一期 is gone.
TEST_F(RankingsTest, AYearStepsBackToTheOldestYearOffered) {
    answerRankings(3, "2");
    open();
    ASSERT_NO_FATAL_FAILURE(pick("年度排名", 0));
    EXPECT_EQ(page->rankTitle->text(), "2016年度學霸總排行榜");
    EXPECT_TRUE(page->nextBtn->isHidden());
    for (int year = 2015; year >= 2012; --year) {
        const std::string shown = std::to_string(year);
        SCOPED_TRACE(shown);
        const auto asked = sentAction(RankingsViewController::kOperation).size();
        ASSERT_TRUE(driver().tap("上一期").ok) << driver().screen();
        settle();
        EXPECT_EQ(page->rankTitle->text(), shown + "年度學霸總排行榜");
        const auto sent = sentAction(RankingsViewController::kOperation);
        ASSERT_EQ(sent.size(), asked + 1);
        EXPECT_EQ(sent.back().query.at("startDate"), shown + "-01-01T00:00:00");
        EXPECT_EQ(sent.back().query.at("endDate"), shown + "-12-31T23:59:59");
        EXPECT_NE(driver().screen().find("B1--" + shown + "-01"), std::string::npos) << driver().screen();
        EXPECT_FALSE(page->nextBtn->isHidden());
        EXPECT_EQ(page->lastBtn->isHidden(), year == 2012);
    }
    const auto asked = sentAction(RankingsViewController::kOperation).size();
    EXPECT_FALSE(driver().tap("上一期").ok);
    settle();
    EXPECT_EQ(sentAction(RankingsViewController::kOperation).size(), asked);
    EXPECT_EQ(page->rankTitle->text(), "2012年度學霸總排行榜");

    // The oldest year picked stands the same way.
    ASSERT_NO_FATAL_FAILURE(pick("年度排名", 4));
    EXPECT_EQ(page->rankTitle->text(), "2012年度學霸總排行榜");
    EXPECT_TRUE(page->lastBtn->isHidden());
    EXPECT_FALSE(page->nextBtn->isHidden());
    EXPECT_EQ(sentAction(RankingsViewController::kOperation).back().query.at("startDate"), "2012-01-01T00:00:00");
}

TEST_F(RankingsTest, TheMenuOpensAndClosesFromTheBarAndACancelledPickChangesNothing) {
    answerRankings(3, "2");
    open();
    ASSERT_TRUE(driver().tap("更多排名").ok);
    EXPECT_TRUE(page->menu()->isOpen());
    ASSERT_TRUE(driver().tap("更多排名").ok);
    EXPECT_FALSE(page->menu()->isOpen());
    const auto asked = sentAction(RankingsViewController::kOperation).size();
    ASSERT_TRUE(driver().tap("更多排名").ok);
    ASSERT_TRUE(driver().tap("周排名").ok);
    ASSERT_TRUE(driver().tap("取消").ok) << driver().screen();
    settle();
    EXPECT_EQ(page->rankTitle->text(), "歷史累計排名");
    EXPECT_EQ(sentAction(RankingsViewController::kOperation).size(), asked);
    ASSERT_NO_FATAL_FAILURE(pick("周排名", 0));
    EXPECT_EQ(page->rankTitle->text(), "2016年第11周排行榜");
    EXPECT_TRUE(page->nextBtn->isHidden());
    EXPECT_EQ(sentAction(RankingsViewController::kOperation).back().query.at("startDate"), "2016-03-07T00:00:00");
}

}  // namespace
