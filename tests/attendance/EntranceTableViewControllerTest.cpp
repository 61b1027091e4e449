/*
 * Drives the entrance records screen through its storyboard against canned answers, and checks its
 * date and time helpers directly. A screen test sets the answer for the path, shows the screen for
 * one day and calls settle() before it reads the table. Another viewWillAppear makes the screen
 * ask again, which is how a test moves it from one answer to the next. With reads, the table has
 * three sections, for the day before, the day itself and the day after; without, it has one flat
 * section.
 */
#include "attendance/entrance/EntranceTableViewController.h"

#include "attendance/entrance/EntranceCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/attendance/AttendanceTestSupport.h"
#include "ui/placeholders/NoDataCell.h"

namespace hv::test {
namespace {

using E = EntranceTableViewController;

class EntranceScreenTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001");
        answer(E::kPath, Json::object());
    }
    std::shared_ptr<E> make(const std::string& day) {
        return std::dynamic_pointer_cast<E>(Storyboard::storyboardWithName(E::kStoryboard)
                                                ->instantiateViewControllerWithIdentifier(E::kIdentifier,
                                                                                          Json{{"exceptDate", day}}));
    }

    // Declared before the window, so it is destroyed after it: the campus zone still holds while
    // the window goes away.
    CampusZone zone;
    std::shared_ptr<Window> window;
};

// 2016 is a leap year, so the day before 1 March is 29 February. A month 13 or a trailing
// character gives an empty string rather than a nearby date. The bad times are a space for the
// "T", missing seconds, an empty text and hour 25.
TEST(EntranceDatesTest, StepsWholeCalendarDaysAndReadsOnlyWellFormedTimes) {
    EXPECT_EQ(E::dayFrom("2016-03-01", -1), "2016-02-29");
    EXPECT_EQ(E::dayFrom("2016-12-31", 1), "2017-01-01");
    EXPECT_EQ(E::dayFrom("2016-13-01", 1), "");
    EXPECT_EQ(E::dayFrom("2016-03-01x", 1), "");
    EXPECT_EQ(EntranceCell::clockTime("2016-05-03T07:58:12"), "07:58:12");
    for (const char* bad : {"2016-05-03 07:58:12", "2016-05-03T07:58", "", "2016-05-03T25:00:00"})
        EXPECT_EQ(EntranceCell::clockTime(bad), "") << bad;
}

TEST_F(EntranceScreenTest, ShowsTheThreeDaysAroundTheExceptionAndOnlyDaysWithReads) {
    auto screen = make("2016-03-01");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->exceptDate(), "2016-03-01");
    // Before the first answer: one flat, untitled section with the empty row.
    answer(E::kPath, Json{{"errormessage", "x"}}, 500);
    window = show(screen);
    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 1u);
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 0.1);
    settle();

    // The second read has a malformed time: it still gets its row, with the place but a blank
    // time.
    Json reads = Json::array({{{"cardtime", "2016-03-02T07:58:12"}, {"pos", "A區南門"}},
                              {{"cardtime", "bad"}, {"pos", "餐廳"}}});
    answer(E::kPath, Json{{"beforeMenJinRecords", Json::array()}, {"afterMenJinRecords", reads}});
    clock().advance(Seconds(5));  // the first failure's message is gone
    screen->viewWillAppear(false);
    // Read before settle(), while the request is still running; afterwards the overlay must be
    // gone.
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"查詢中，請稍候。。。"});
    settle();
    EXPECT_TRUE(overlayTexts().empty());
    auto request = sent(E::kPath).back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(parseJson(request.body).value_or(Json()), (Json{{"strDate", "2016-03-01"}}));
    EXPECT_FALSE(request.header("x-requested-with"));
    EXPECT_EQ(request.header("token"), "test-token");

    // An empty list (before) and an absent one (today) both keep their section, so the day after
    // stays at index 2. Their headers are untitled and shrink to 0.1.
    ASSERT_EQ(table->numberOfSections(), 3u);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0u);
    EXPECT_EQ(table->headerTitleForSection(1), "");
    EXPECT_EQ(table->rectForHeaderInSection(1).height(), 0.1);
    EXPECT_EQ(table->headerTitleForSection(2), "2016-03-02");
    EXPECT_EQ(table->rectForHeaderInSection(2).height(), 40);
    auto first = std::dynamic_pointer_cast<EntranceCell>(table->cellForRowAtIndexPath({2, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->cardTime->text(), "07:58:12");
    EXPECT_EQ(first->pos->text(), "A區南門");
    auto second = std::dynamic_pointer_cast<EntranceCell>(table->cellForRowAtIndexPath({2, 1}));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->cardTime->text(), "");

    // A reply without any reads goes back to the one empty row.
    answer(E::kPath, Json{{"beforeMenJinRecords", Json::array()}});
    screen->viewWillAppear(false);
    settle();
    ASSERT_EQ(table->numberOfSections(), 1u);
    auto empty = std::dynamic_pointer_cast<NoDataCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->noDataStrLabel()->text(), "暫無門禁紀錄");
    EXPECT_EQ(table->headerTitleForSection(0), "");
}

TEST_F(EntranceScreenTest, TitlesTheDaysAcrossAYearEndAndReportsFailures) {
    auto screen = make("2016-12-31");
    // The same read, dated 2016-12-30, stands in all three lists. The titles still run from
    // 2016-12-30 to 2017-01-01, so they follow the screen's date and not the reads.
    Json one = Json::array({{{"cardtime", "2016-12-30T08:00:00"}, {"pos", "X"}}});
    answer(E::kPath, Json{{"beforeMenJinRecords", one}, {"todayMenJinRecords", one}, {"afterMenJinRecords", one}});
    window = show(screen);
    settle();
    auto table = screen->tableView();
    EXPECT_EQ(screen->title(), "最近門禁信息");
    EXPECT_EQ(table->headerTitleForSection(0), "2016-12-30");
    EXPECT_EQ(table->headerTitleForSection(1), "2016-12-31");
    EXPECT_EQ(table->headerTitleForSection(2), "2017-01-01");

    answer(E::kPath, Json{{"errormessage", "x"}}, 500);
    screen->viewWillAppear(false);
    settle();
    // One second on, the failure text is still up; the test above waits five seconds for it to go.
    clock().advance(Seconds(1));
    EXPECT_EQ(table->numberOfSections(), 3u);  // what it showed stays
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"未知異常！"});
}

}  // namespace
}  // namespace hv::test
