/*
 * Drives the overtime month screen with prepared JSON answers and reads back what it asked for and
 * what it shows. The fixture fixes the date, logs in and sets an empty month as the default answer
 * before the screen is made; a test puts its own answer in place, opens the screen or steps to
 * another month, and settles before it reads anything. The checks then go through the last
 * request's query, the table's sections and the overlay texts. The arithmetic of the closing total
 * line is also tested alone, without a screen.
 */
#include "attendance/overtime/OvertimeTableViewController.h"

#include "ui/placeholders/OfflineCover.h"
#include "attendance/overtime/OvertimeWorkCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/attendance/AttendanceTestSupport.h"
#include "ui/placeholders/NoDataCell.h"
#include "ui/placeholders/NoNetworkView.h"

namespace hv::test {
namespace {

using O = OvertimeTableViewController;

// `realStart` has three cases: nullopt leaves out the whole second block of keys, "" sends an
// empty bgTime2 beside a filled edTime2 and wkTimeNum2, and "18:00:00" on day 2 gives
// "2016-05-02T18:00:00". The month is fixed to May, whatever month the test asks the screen for.
Json overtimeRecord(int day, const std::string& state, std::optional<std::string> realStart, const std::string& total) {
    char date[32];
    std::snprintf(date, sizeof date, "2016-05-%02dT00:00:00", day);
    // The first ten characters, such as "2016-05-02", so that a time of day can be joined on with
    // its own "T".
    std::string d(date, 10);
    Json r{{"wkDate", date},          {"bgTime1", d + "T18:00:00"}, {"edTime1", d + "T20:00:00"},
           {"wkTimeNum1", "2"},       {"msttNo", state},            {"totalWkTime", total}};
    if (realStart) {
        r["bgTime2"] = realStart->empty() ? "" : d + "T" + *realStart;
        r["edTime2"] = d + "T20:30:00";
        r["wkTimeNum2"] = "2.5";
    }
    return r;
}

Json leave(const std::string& days) { return Json{{"lavHld", "L"}, {"lavDays", days}}; }

class OvertimeScreenTest : public AppFixture {
protected:
    void SetUp() override {
        // The tests count months from this day: the screen opens on month 5 and one step back asks
        // for month 4.
        setToday(clock(), dayAt(2016, 5, 20));
        loginAs("A0001");
        answer(O::kMonthPath, Json{{"omsList90Dayslist", Json::array()}}, 200, "GET");
        screen = std::dynamic_pointer_cast<O>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("Overtime"));
        ASSERT_TRUE(screen);
    }
    // Settling lets the request and its answer finish, so an answer meant for the opening has to
    // be set before this call.
    void open() {
        window = show(screen);
        settle();
    }
    std::string param(const char* name) {
        auto r = sent(O::kMonthPath).back();
        auto it = r.query.find(name);
        return it == r.query.end() ? "<none>" : it->second;
    }
    std::string footerText(std::size_t section) {
        auto footer = screen->tableView()->footerViewForSection(section);
        return footer ? std::dynamic_pointer_cast<Label>(footer->subviews().at(0))->text() : "<none>";
    }

    // Declared first and so destroyed last, after the window and the screen.
    CampusZone zone;
    std::shared_ptr<O> screen;
    std::shared_ptr<Window> window;
};

// The line is the last total minus eight hours for each day of leave: 0.5 + 1 days make 12 hours,
// and 20 - 12 gives 8.00H. With no hours to subtract, the total stands alone as it was sent, in
// size 15 instead of 13.
TEST(OvertimeTotalLineTest, SubtractsEightHoursPerLeaveDayExactly) {
    std::vector<OvertimeRecord> records(2);
    records[0].totalWkTime = "99";  // only the last record's total counts
    records[1].totalWkTime = "20";
    auto lav = [](std::initializer_list<const char*> days) {
        std::vector<LeaveRecord> list;
        for (const char* d : days) {
            list.emplace_back();
            list.back().lavDays = d;
        }
        return list;
    };
    // The small fractions guard against rounding the days before they are multiplied: 0.0625 +
    // 0.3125 is 0.375 days or 3.00 hours, while 0.06 + 0.31 would give 2.96. The blanks around "
    // 0.3125 " must not matter, and a text that is no number counts as zero.
    struct Case {
        std::vector<LeaveRecord> leaves;
        std::string text;
        double font;
    } cases[] = {
        {lav({"0.5", "1"}), "實報合計:8.00H = 加班時數:20H-調班時數:12.00H", 13},
        {lav({"0.1", "0.2"}), "實報合計:17.60H = 加班時數:20H-調班時數:2.40H", 13},
        // A one-hour leave is an eighth of a day: finer than the hundredths shown.
        {lav({"0.125"}), "實報合計:19.00H = 加班時數:20H-調班時數:1.00H", 13},
        {lav({"0.0625", " 0.3125 "}), "實報合計:17.00H = 加班時數:20H-調班時數:3.00H", 13},
        {lav({"0", "0"}), "實報合計:20H", 15},
        {lav({}), "實報合計:20H", 15},
        {lav({"abc"}), "實報合計:20H", 15},
    };
    for (const auto& c : cases) {
        auto line = O::totalLine(records, c.leaves);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.fontSize, c.font) << c.text;
    }
}

TEST_F(OvertimeScreenTest, AMonthListsEachRecordWithItsBlocksStateAndTotal) {
    // One record for each case of the second block: filled, absent and with an empty start. The
    // totals differ so that the footer shows which record it was taken from.
    Json records = Json::array({overtimeRecord(2, "9", "18:00:00", "30"), overtimeRecord(5, "18", std::nullopt, "30"),
                                overtimeRecord(8, "10", "", "20")});
    answer(O::kMonthPath, Json{{"omsList90Dayslist", records}, {"lavdetaillist", Json::array({leave("0.5"), leave("1")})}},
           200, "GET");
    open();
    EXPECT_EQ(param("year"), "2016");
    EXPECT_EQ(param("month"), "5");
    EXPECT_EQ(screen->title(), "2016年5月加班信息");

    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 3u);
    EXPECT_EQ(table->headerTitleForSection(0), "2016年05月02日");
    // 60 points only where the second block is drawn; an empty start draws none.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 60);
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).height(), 44);
    EXPECT_EQ(table->rectForRowAtIndexPath({2, 0}).height(), 44);

    auto first = std::dynamic_pointer_cast<OvertimeWorkCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->topView->isHidden());
    // The spacing follows the block above it: 33 while topView is shown, 4 in the second cell,
    // where it is hidden.
    EXPECT_EQ(first->topSpace.constant(), 33);
    EXPECT_EQ(first->realStartLbl->text(), "18時00分");
    // This end and the 2.5H below can come only from edTime2 and wkTimeNum2, as the first block
    // says 20:00 and 2.
    EXPECT_EQ(first->realEndLbl->text(), "20時30分");
    EXPECT_EQ(first->timeNumLbl->text(), "2.5H");
    EXPECT_EQ(first->bgTime1->text(), "18時00分");
    EXPECT_EQ(first->wkTimeNum1->text(), "2H");
    EXPECT_EQ(first->stateLbl->text(), "已結算");
    auto second = std::dynamic_pointer_cast<OvertimeWorkCell>(table->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->topView->isHidden());
    EXPECT_EQ(second->topSpace.constant(), 4);
    EXPECT_EQ(second->stateLbl->text(), "");  // code 18 has no text

    // The total stands under the last section, so the first one has no footer.
    EXPECT_EQ(footerText(0), "<none>");
    // The last section is brought into view before its footer view is asked for. Its text takes 20
    // from the third record, not 30 from the first two.
    table->scrollToRowAtIndexPath({2, 0}, TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(footerText(2), "實報合計:8.00H = 加班時數:20H-調班時數:12.00H");
    EXPECT_EQ(table->rectForFooterInSection(2).height(), 44);
}

// Starts from a month that has a record, so that the empty lists afterwards are the work of the
// second answer and not simply the state of a new screen.
TEST_F(OvertimeScreenTest, AMonthWithoutRecordsShowsOneEmptyRowAndDropsItsLeaves) {
    answer(O::kMonthPath, Json{{"omsList90Dayslist", Json::array({overtimeRecord(3, "0", "18:00:00", "2")})}}, 200,
           "GET");
    open();
    ASSERT_EQ(screen->results().size(), 1u);

    // The leave is sent on purpose: with no overtime to subtract it from, it must not stay in
    // lavArray.
    answer(O::kMonthPath, Json{{"omsList90Dayslist", Json::array()}, {"lavdetaillist", Json::array({leave("1")})}}, 200,
           "GET");
    screen->toolBar()->leftBtnClick();
    settle();
    EXPECT_EQ(param("month"), "4");
    EXPECT_EQ(screen->title(), "2016年4月加班信息");
    EXPECT_TRUE(screen->results().empty());
    EXPECT_TRUE(screen->lavArray().empty());
    auto table = screen->tableView();
    // The empty month still has a section, because the row with the notice needs one; its header
    // is empty and it has no footer.
    ASSERT_EQ(table->numberOfSections(), 1u);
    EXPECT_EQ(table->headerTitleForSection(0), "");
    auto empty = std::dynamic_pointer_cast<NoDataCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->noDataStrLabel()->text(), "無數據顯示！");
    EXPECT_EQ(footerText(0), "<none>");
}

TEST_F(OvertimeScreenTest, OfflineCoversOnceAndTheReloadButtonAsksAgain) {
    setNetwork(0);
    open();
    // A second appearance while still offline, which must not lay another cover over the first.
    screen->viewDidAppear(false);
    EXPECT_TRUE(sent(O::kMonthPath).empty());
    EXPECT_TRUE(screen->netView().isShown());
    int covers = 0;
    // Each comparison adds 0 or 1, so the sum is how many times the cover's own view is among the
    // subviews.
    for (const auto& sub : screen->view()->subviews()) covers += sub == screen->netView().view();
    EXPECT_EQ(covers, 1);

    setNetwork(2);
    screen->netView().view()->reloadBtnClick();
    settle();
    EXPECT_FALSE(screen->netView().isShown());
    // Exactly one request: the two offline appearances left nothing waiting to be sent later.
    EXPECT_EQ(sent(O::kMonthPath).size(), 1u);
}

TEST_F(OvertimeScreenTest, AFailedQueryKeepsTheListAndReportsIt) {
    answer(O::kMonthPath, Json{{"omsList90Dayslist", Json::array({overtimeRecord(3, "0", "18:00:00", "2")})}}, 200,
           "GET");
    open();
    // Replaces the good answer after the list is loaded, so that the next appearance meets the
    // failure with a record already on show.
    answer(O::kMonthPath, Json{{"errormessage", "x"}}, 500, "GET");
    screen->viewDidAppear(false);
    settle();
    EXPECT_EQ(screen->results().size(), 1u);
    // The user sees one general message; the server's own "x" is not shown.
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"未知異常！"});
}

// Works through the driver as a person would, by the text on the screen and a tap on "<", where
// the tests above call the screen's methods.
TEST_F(OvertimeScreenTest, APersonStepsBackAMonthAndReadsItsRecordsAndTotal) {
    answer(O::kMonthPath, Json{{"omsList90Dayslist", Json::array({overtimeRecord(9, "9", std::nullopt, "4")})}}, 200,
           "GET");
    open();
    EXPECT_EQ(param("month"), "5");
    EXPECT_NE(driver().screen().find("2016年05月09日"), std::string::npos);

    // These records keep their May dates although April is asked for, as the helper knows no other
    // month. Old and new are told apart by the day: the 9th must go, the 2nd and 6th must come.
    answer(O::kMonthPath,
           Json{{"omsList90Dayslist", Json::array({overtimeRecord(2, "10", std::nullopt, "12"),
                                                    overtimeRecord(6, "9", std::nullopt, "20")})},
                {"lavdetaillist", Json::array({leave("0.5")})}},
           200, "GET");
    ASSERT_TRUE(driver().tap("<").ok);
    settle();
    ASSERT_EQ(sent(O::kMonthPath).size(), 2u);
    EXPECT_EQ(param("year"), "2016");
    EXPECT_EQ(param("month"), "4");
    EXPECT_EQ(screen->title(), "2016年4月加班信息");
    std::string seen = driver().screen();
    EXPECT_EQ(seen.find("2016年05月09日"), std::string::npos);
    EXPECT_NE(seen.find("2016年05月02日"), std::string::npos);
    EXPECT_NE(seen.find("2016年05月06日"), std::string::npos);
    // Half a day is 4 hours, taken from the last record's 20 and not from the 12 before it.
    EXPECT_NE(seen.find("實報合計:16.00H = 加班時數:20H-調班時數:4.00H"), std::string::npos) << seen;
}

}  // namespace
}  // namespace hv::test
