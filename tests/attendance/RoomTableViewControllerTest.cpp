/*
 * Checks how dormitory stays are shown: the period in the section header, the place and the fees
 * in the cell, and a notice when there are none. The two text helpers of the cell are tested
 * directly, the rest through a screen fed with JSON answers. What counts as the current stay
 * depends on the campus date, so the fixture fixes the clock before the screen is made, and one
 * test repeats the check over many device moments.
 */
#include "attendance/dorm/RoomTableViewController.h"

#include "ui/placeholders/OfflineCover.h"
#include "attendance/dorm/RoomDetailCell.h"
#include "tests/fixtures/DeviceZones.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/attendance/AttendanceTestSupport.h"
#include "ui/placeholders/NoDataCell.h"

namespace hv::test {
namespace {

using R = RoomTableViewController;

// Only the reason and the end date vary. The fees are chosen to tell the labels apart and add up
// to 75.5 + 3 x 150 + 0 = 525.5.
Json stay(const std::string& reason, const std::string& out) {
    return Json{{"reasonType", reason},     {"inDate", "2016-03-01T00:00:00"}, {"outDate", out},
                {"areaName", "北區宿舍"},   {"dormBuildName", "B2"},           {"dormRoomName", "B2-F305"},
                {"roomBedName", "B2-F305-3"}, {"firstMonthPri", 75.5},         {"lastMonthPri", 0},
                {"perMonthPri", 150},       {"monthCount", 3}};
}

class RoomScreenTest : public AppFixture {
protected:
    void SetUp() override {
        setToday(clock(), dayAt(2016, 5, 20));
        loginAs("A0001");
        answer(R::kPath, Json{{"dormitories", Json::array()}});
        // A failed ASSERT in a helper leaves only the helper; this wrapper makes the caller stop
        // as well, before it uses a null screen.
        ASSERT_NO_FATAL_FAILURE(makeScreen());
    }
    void makeScreen() {
        screen = std::dynamic_pointer_cast<R>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("Room"));
        ASSERT_TRUE(screen);
    }
    // Scrolls to the section first, so that its cell is on screen when asked for. The result is
    // null if the row holds another kind of cell, which is why callers assert it.
    std::shared_ptr<RoomDetailCell> cell(std::size_t section) {
        auto table = screen->tableView();
        table->scrollToRowAtIndexPath({section, 0}, TableViewScrollPosition::Top, false);
        return std::dynamic_pointer_cast<RoomDetailCell>(table->cellForRowAtIndexPath({section, 0}));
    }

    CampusZone zone;
    std::shared_ptr<R> screen;
    std::shared_ptr<Window> window;
};

TEST(RoomDetailCellTest, FeesAndTheBuildingLine) {
    // Whole amounts lose their decimals and others show two. The choice is made on the rounded
    // amount: 0.004 becomes 0.00 and reads "0", 12.999 becomes 13.00 and reads "13".
    struct Fee {
        double amount;
        const char* text;
    } fees[] = {{150, "150"}, {75.5, "75.50"}, {0, "0"}, {525.5, "525.50"}, {0.004, "0"}, {12.999, "13"}};
    for (const auto& f : fees) EXPECT_EQ(RoomDetailCell::feeText(Money::fromValue(f.amount)), f.text) << f.amount;

    // The room part is the fifth to seventh characters of its name, "305" in "B2-F305" and nothing
    // in the four characters of "B2-F". The bed part is what follows the last hyphen, or the whole
    // name when there is none.
    struct Names {
        const char *build, *room, *bed, *line;
    } names[] = {{"B2", "B2-F305", "B2-F305-3", "B2棟305房3床"},
                 {"B2", "B2-F", "3", "B2棟房3床"},            // short names give what they have
                 {"", "", "", "棟房床"},
                 {"宿", "宿舍-一樓二〇五", "宿舍-床甲", "宿棟樓二〇房床甲床"}};  // characters, not bytes
    for (const auto& n : names) {
        Dormitory d;
        d.dormBuildName = n.build;
        d.dormRoomName = n.room;
        d.roomBedName = n.bed;
        EXPECT_EQ(RoomDetailCell::buildingLine(d), n.line) << n.room;
    }
}

TEST_F(RoomScreenTest, EachStayShowsItsPeriodPlaceAndFees) {
    // The first stay ends on the fixture's today, the second ended earlier, and the third has
    // another reason, for which the header stays empty.
    answer(R::kPath, Json{{"dormitories", Json::array({stay("1", "2016-05-20T00:00:00"), stay("1", "2016-04-30T00:00:00"),
                                                       stay("2", "2016-04-30T00:00:00")})}});
    window = show(screen);
    settle();
    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 3u);
    EXPECT_EQ(table->headerTitleForSection(0), "入住日期：2016年03月01日--現在");
    EXPECT_EQ(table->headerTitleForSection(1), "入住日期：2016年03月01日--2016年04月30日");
    EXPECT_EQ(table->headerTitleForSection(2), "");
    // The first header is taller than the one after it, 35 points against 25.
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 35);
    EXPECT_EQ(table->rectForHeaderInSection(1).height(), 25);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 247);

    auto running = cell(0);
    ASSERT_TRUE(running);
    EXPECT_EQ(running->areaLabel->text(), "北區宿舍");
    EXPECT_EQ(running->buildingLabel->text(), "B2棟305房3床");
    EXPECT_EQ(running->firstMonthRoomFeeLabel->text(), "75.50");
    EXPECT_EQ(running->lastMonthRoomFeeLabel->text(), "0");
    EXPECT_EQ(running->normalMonthFeeLabel->text(), "150");
    EXPECT_EQ(running->normalMonthLabel->text(), "3");
    // First month 75.50, three months at 150 and a last month of 0.
    EXPECT_EQ(running->totalFeeLabel->text(), "525.50");
    EXPECT_EQ(running->lastMonth->text(), RoomDetailCell::kRunningMonthCaption);
    auto left = cell(1);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->lastMonth->text(), "退宿當月費用:");
}

// A stay that ends today at the campus is the current one, on a device in any zone: from
// 16:00 GMT on 2026-12-14 it is the 15th there.
TEST_F(RoomScreenTest, AStayEndingTodayAtTheCampusRunsInEveryZone) {
    answer(R::kPath, Json{{"dormitories", Json::array({stay("1", "2026-12-15T00:00:00")})}});
    onEachPickingDevice(clock(), "2026-12-14", [&](const DeviceMoment& moment) {
        // The campus is eight hours ahead of GMT, so hour 16 is its midnight. Before that the stay
        // ends tomorrow, and its end date is shown instead of the word for now.
        const bool running = moment.gmtHour >= 16;
        window = show(screen);
        settle();
        const std::string shown = driver().render(true).text;
        const std::string period = running ? "2016年03月01日--現在" : "2016年03月01日--2026年12月15日";
        EXPECT_NE(shown.find(period), std::string::npos) << shown;
        auto only = cell(0);
        ASSERT_TRUE(only);
        EXPECT_EQ(only->lastMonth->text(), running ? "本月費用:" : "退宿當月費用:");
        // The next moment gets a new screen, so nothing worked out at the earlier one is carried
        // over. The first moment uses the screen from SetUp.
        ASSERT_NO_FATAL_FAILURE(makeScreen());
    });
}

TEST_F(RoomScreenTest, AnEmptyAnswerReplacesTheStaysAndOfflineSendsNothing) {
    // A stay is loaded first, so that the empty list below has something to replace.
    answer(R::kPath, Json{{"dormitories", Json::array({stay("1", "2016-04-30T00:00:00")})}});
    window = show(screen);
    settle();
    ASSERT_EQ(screen->roomArray().size(), 1u);

    // An object without the "dormitories" key has to count as an empty list, not as a reason to
    // keep the old stays.
    answer(R::kPath, Json::object());
    screen->viewWillAppear(false);
    settle();
    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 1u);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 80);
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 35);
    auto empty = std::dynamic_pointer_cast<NoDataCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->noDataStrLabel()->text(), "暫無入住信息");

    setNetwork(0);
    // Counted before the offline appearances, because the earlier ones have already sent requests.
    std::size_t before = sent(R::kPath).size();
    screen->viewWillAppear(false);
    screen->viewWillAppear(false);
    EXPECT_EQ(sent(R::kPath).size(), before);
    EXPECT_TRUE(screen->netView().isShown());
    setNetwork(1);
    screen->queryData();
    settle();
    EXPECT_FALSE(screen->netView().isShown());
    // One request for the one call to queryData; the two offline appearances are not made up for.
    EXPECT_EQ(sent(R::kPath).size(), before + 1);
}

}  // namespace
}  // namespace hv::test
