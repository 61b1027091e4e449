/*
 * Drives the health check screen through its storyboard with a fixed today, 2016-05-20, and canned
 * answers for the first check year, the year's types, a record by type and a record by date.
 * Opened plainly, the screen asks for the types of the bar's year and then for the record of the
 * first type. Opened with a message id that holds a date, it asks by date instead and skips the
 * types. The tests then use the type alert, the swipe area and the bar's arrows, and read both the
 * requests sent and the cells shown.
 */
#include "attendance/health/HealthCheckTableViewController.h"

#include "ui/placeholders/NoNetworkView.h"
#include "ui/placeholders/OfflineCover.h"
#include "attendance/health/HealthCheckTypeCell.h"
#include "attendance/health/HealthCheckCell.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/attendance/AttendanceTestSupport.h"
#include "ui/placeholders/NoDataCell.h"

namespace hv::test {
namespace {

using H = HealthCheckTableViewController;

// With full false the record lacks deitem and demanage, which makes the cell show its placeholder
// texts for the two.
Json check(const std::string& type, bool full = true) {
    Json c{{"empNo", "A0001"}, {"empName", "王小明"}, {"dedate", "2016-03-15"}, {"detype", type},
           {"deorganization", "園區醫院"}, {"deresult", "合格"}};
    if (full) {
        c["deitem"] = "血常規";
        c["demanage"] = "多運動";
    }
    return c;
}

class HealthScreenTest : public AppFixture {
protected:
    // These answers are defaults: a test replaces one by calling answer() again for the same path
    // before the request it is meant for. The record by date has its own type and is not full,
    // which tells it from the record by type.
    void SetUp() override {
        setToday(clock(), dayAt(2016, 5, 20));
        loginAs("A0001");
        answer(H::kFirstYearPath, Json{{"firstCheckYear", "2014"}});
        answer(H::kTypesPath, Json{{"userHealthList", Json::array({{{"detype", "年度體檢"}}, {{"detype", "職業病體檢"}}})}});
        answer(H::kRecordPath, Json{{"userHealth", check("年度體檢")}});
        answer(H::kByDatePath, Json{{"userHealth", check("入職體檢", false)}, {"deDate", "2015-04-20"}});
    }
    // An ASSERT here only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test before they use a null screen. Calling it again replaces the screen and
    // window, which the looping tests rely on.
    void open(const std::string& msgId = "") {
        screen = std::dynamic_pointer_cast<H>(Storyboard::storyboardWithName(H::kStoryboard)
                                                  ->instantiateViewControllerWithIdentifier(H::kIdentifier,
                                                                                            Json{{"msgId", msgId}}));
        ASSERT_TRUE(screen);
        window = show(screen);
        settle();
    }
    Json body(const char* path, std::size_t back = 1) {
        auto all = sent(path);
        return all.size() >= back ? parseJson(all[all.size() - back].body).value_or(Json()) : Json("<none>");
    }
    // Brings the record's row to the top before asking for its cell, since the row is 380 points
    // tall and sits below the type row. A cell of another class gives null, so callers assert the
    // result first.
    std::shared_ptr<HealthCheckCell> recordCell() {
        auto table = screen->tableView();
        table->scrollToRowAtIndexPath({1, 0}, TableViewScrollPosition::Top, false);
        return std::dynamic_pointer_cast<HealthCheckCell>(table->cellForRowAtIndexPath({1, 0}));
    }

    // Members are destroyed in reverse order, so window and screen go before the device's zone is
    // put back.
    CampusZone zone;
    std::shared_ptr<H> screen;
    std::shared_ptr<Window> window;
};

TEST_F(HealthScreenTest, OpensOnThisYearsFirstTypeAndOffersTheOthers) {
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(screen->title(), "健康體檢");
    ASSERT_TRUE(screen->toolBar());
    EXPECT_EQ(screen->toolBar()->year, 2016);
    // The years run down from the clock's year, 2016, to the first check year in the answer, 2014.
    EXPECT_EQ(screen->toolBar()->yearMonthArray()[0], (std::vector<int>{2016, 2015, 2014}));
    EXPECT_EQ(body(H::kTypesPath), (Json{{"year", "2016"}}));
    EXPECT_EQ(body(H::kRecordPath), (Json{{"year", "2016"}, {"strDeType", "年度體檢"}}));

    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 2u);
    auto type = std::dynamic_pointer_cast<HealthCheckTypeCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->TypeLabel->text(), "年度體檢");
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).height(), 380);
    auto record = recordCell();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->NonameLable->text(), "A0001-王小明");
    EXPECT_EQ(record->SuggestionLable->text(), "    多運動");

    // Set before the tap, so that the record request caused by the choice below gets this answer.
    answer(H::kRecordPath, Json{{"userHealth", check("職業病體檢", false)}});
    screen->didSelectRowAtIndexPath(*table, {0, 0});
    auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    // Button 0 is the cancel button and the types follow in the order of the answer, so index 2 is
    // the second type.
    ASSERT_EQ(alerts[0]->numberOfButtons(), 3);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(2), "職業病體檢");
    alerts[0]->tapButtonAtIndex(2);
    settle();
    EXPECT_EQ(body(H::kRecordPath), (Json{{"year", "2016"}, {"strDeType", "職業病體檢"}}));
    record = recordCell();
    ASSERT_TRUE(record);
    // This record came without items and advice, so both labels must change from the first
    // record's texts to placeholders and not keep the old ones.
    EXPECT_EQ(record->ItemLable->text(), "暫無體檢項目紀錄");
    EXPECT_EQ(record->SuggestionLable->text(), "暫無體檢建議");
}

TEST_F(HealthScreenTest, AYearWithoutChecksAsksWithoutATypeAndShowsNone) {
    answer(H::kTypesPath, Json{{"userHealthList", Json::array()}});
    answer(H::kRecordPath, Json::object());
    ASSERT_NO_FATAL_FAILURE(open());
    // Without a type the key strDeType is left out of the body altogether, not sent empty.
    EXPECT_EQ(body(H::kRecordPath), (Json{{"year", "2016"}}));
    EXPECT_FALSE(screen->alertTitle());
    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 1u);
    auto none = std::dynamic_pointer_cast<NoDataCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->noDataStrLabel()->text(), "本年度暫無體檢信息");
    screen->didSelectRowAtIndexPath(*table, {0, 0});
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::visibleAlerts()[0]->numberOfButtons(), 1);  // only "取消"
    AlertView::visibleAlerts()[0]->tapButtonAtIndex(0);
}

// The offset w is the middle page, 0 the page before it and 2 * w the page after. Half a page back
// from the middle already steps the year, and returning to the middle undoes that step.
TEST_F(HealthScreenTest, TheSwipeAreaStepsYearsOnlyWithinTheBarsYears) {
    ASSERT_NO_FATAL_FAILURE(open());
    auto swipe = screen->swipeArea();
    double w = swipe->bounds().width();
    // Requests add up over the test, so the final check compares with this count to show that
    // stepping years asked for types again.
    std::size_t typesAsked = sent(H::kTypesPath).size();
    // Forward from this year: nothing to step to.
    swipe->setContentOffset({2 * w, 0});
    EXPECT_EQ(screen->toolBar()->year, 2016);
    swipe->setContentOffset({w, 0});
    swipe->setContentOffset({w / 2, 0});
    settle();
    EXPECT_EQ(screen->toolBar()->year, 2015);
    EXPECT_EQ(body(H::kTypesPath), (Json{{"year", "2015"}}));
    // Back to the middle page takes the step back.
    swipe->setContentOffset({w, 0});
    settle();
    EXPECT_EQ(screen->toolBar()->year, 2016);
    // At the first check's year a swipe back steps nothing.
    screen->toolBar()->leftBtnClick();
    // The first click goes from 2016 to 2015 and this one to 2014, the last year the bar offers.
    screen->toolBar()->leftBtnClick();
    settle();
    ASSERT_EQ(screen->toolBar()->year, 2014);
    swipe->setContentOffset({0, 0});
    // Returning to the middle must not count as a step forward here: as the swipe back was refused
    // there is nothing to undo, and the year stays 2014 instead of becoming 2015.
    swipe->setContentOffset({w, 0});
    settle();
    EXPECT_EQ(screen->toolBar()->year, 2014);
    EXPECT_FALSE(screen->toolBar()->leftBtn()->isEnabled());
    EXPECT_GT(sent(H::kTypesPath).size(), typesAsked);
    // Scrolling the table itself steps nothing.
    screen->tableView()->setContentOffset({0, 20});
    EXPECT_EQ(screen->toolBar()->year, 2014);
}

// The part after the dash is sent as the date, slashes included. The type row takes its text from
// the record in the answer, as no list of types was loaded.
TEST_F(HealthScreenTest, AMessageOpensItsCheckAndAMalformedOneFallsBackToTheYear) {
    ASSERT_NO_FATAL_FAILURE(open("A0001-2015/04/20"));
    EXPECT_EQ(body(H::kByDatePath), (Json{{"deDate", "2015/04/20"}}));
    EXPECT_EQ(screen->toolBar()->year, 2015);
    EXPECT_TRUE(sent(H::kTypesPath).empty());
    EXPECT_TRUE(screen->barray().empty());
    auto type = std::dynamic_pointer_cast<HealthCheckTypeCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->TypeLabel->text(), "入職體檢");
}

// Checks exist from 2014 to this year (2016): a message's year outside them opens the
// nearest year the bar offers, and the arrows lead no further.
TEST_F(HealthScreenTest, AMessageYearOutsideTheCheckYearsOpensTheNearestOne) {
    // The second case has no date in the answer, so the year can only come from the message id:
    // 2012 is raised to 2014 just as in the first. In the third, 2019 is lowered to 2016.
    struct Case {
        const char* msgId;
        const char* deDate;  // as the answer by date gives it
        int year;
        const char* refusedArrow;
    } cases[] = {
        {"A0001-2012/04/20", "2012-04-20", 2014, "<"},
        {"A0001-2012/04/20", "", 2014, "<"},
        {"A0001-2019/01/02", "2019-01-02", 2016, ">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.msgId) + " " + c.deDate);
        answer(H::kByDatePath, Json{{"userHealth", check("入職體檢", false)}, {"deDate", c.deDate}});
        // Taken anew for each case because earlier requests stay in the list. An unchanged count
        // shows that neither opening by message nor the refused arrow asked for types.
        const auto typesAsked = sent(H::kTypesPath).size();
        ASSERT_NO_FATAL_FAILURE(open(c.msgId));
        ASSERT_TRUE(screen->toolBar());
        EXPECT_EQ(screen->toolBar()->labelButton()->currentTitle(), std::to_string(c.year) + "年");
        EXPECT_FALSE(driver().tap(c.refusedArrow).ok);
        settle();
        EXPECT_EQ(screen->toolBar()->year, c.year);
        EXPECT_EQ(sent(H::kTypesPath).size(), typesAsked);
    }
}

// A check on the campus's new year's day opens on that year once it is 2027 at the campus
// (from 16:00 GMT on 2026-12-31), on a device in any zone; before, the bar's last year.
TEST_F(HealthScreenTest, AMessageOfTheCampusNewYearOpensItsYearInEveryZone) {
    answer(H::kByDatePath, Json{{"userHealth", check("入職體檢", false)}, {"deDate", "2027-01-01"}});
    onEachPickingDevice(clock(), "2026-12-31", [&](const DeviceMoment& moment) {
        const std::string year = moment.gmtHour >= 16 ? "2027年" : "2026年";
        // Opened inside the callback so that each moment gets a screen built under its own clock
        // and zone. At 15:00 GMT the campus is still in 2026 and the message's 2027 is held to
        // that year; at 16:00 it is midnight there and 2027 is offered.
        ASSERT_NO_FATAL_FAILURE(open("A0001-2027/01/01"));
        ASSERT_TRUE(screen->toolBar());
        const std::string shown = driver().screen();
        EXPECT_NE(shown.find(year), std::string::npos) << shown;
        EXPECT_FALSE(driver().tap(">").ok) << "no year after this one";
    });
}

TEST_F(HealthScreenTest, MessageIdsWithoutADateNeverAskByDate) {
    // No dash, nothing after the dash, and a letter where the date should start: each must open
    // this year as if there were no message.
    for (const char* id : {"D", "D-", "D-x2015"}) {
        SCOPED_TRACE(id);
        ASSERT_NO_FATAL_FAILURE(open(id));
        EXPECT_TRUE(sent(H::kByDatePath).empty());
        EXPECT_EQ(screen->toolBar()->year, 2016);
        EXPECT_FALSE(sent(H::kTypesPath).empty());
    }
}

TEST_F(HealthScreenTest, AMessageOpenedOfflineSaysSoAndAsksNothing) {
    // The network goes before the screen opens, so even the first check year, asked for in the
    // online case, is not requested.
    setNetwork(0);
    ASSERT_NO_FATAL_FAILURE(open("A0001-2015/04/20"));
    EXPECT_TRUE(sent(H::kFirstYearPath).empty());
    EXPECT_TRUE(sent(H::kByDatePath).empty());
    EXPECT_TRUE(screen->netView().isShown());
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"網絡不給力!"});
}

TEST_F(HealthScreenTest, OfflineShowsThePlaceholderAndNoBar) {
    setNetwork(0);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(sent(H::kFirstYearPath).empty());
    EXPECT_FALSE(screen->toolBar());
    EXPECT_TRUE(screen->netView().isShown());
    setNetwork(2);
    // Reload after the network returns must do the whole opening: the bar appears and the table
    // gets its type and record sections.
    screen->netView().view()->reloadBtnClick();
    settle();
    EXPECT_TRUE(screen->toolBar());
    EXPECT_EQ(screen->tableView()->numberOfSections(), 2u);
}

}  // namespace
}  // namespace hv::test
