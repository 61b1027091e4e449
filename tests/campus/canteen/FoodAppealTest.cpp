/*
 * Tests the list of canteen complaints, from the cell that words a complaint's state to the paged
 * list and the form a row opens. The cell tests hand records straight to one reused cell. The
 * screen tests run against a handler that works out each page from the request it receives, so a
 * wrong page number or size changes the rows that come back. Call answerComplaints() before
 * open(), since opening the screen already asks for the first page.
 */
#include "campus/canteen/FoodAppealViewController.h"

#include "campus/canteen/FoodAppealCell.h"
#include "campus/canteen/FoodComplaintViewController.h"
#include "core/Navigator.h"
#include "core/records/ComplaintRecord.h"
#include "platform/foundation/Record.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {
namespace {

using Appeals = FoodAppealViewController;

// The number n goes into both the record id and the form number, so n = 1 gives "FA1". Keys in
// extra replace the defaults, null values included.
Json foodComplaint(int n, Json extra = Json::object()) {
    Json c = {{"complaintRecId", n},       {"formNo", "FA" + std::to_string(n)}, {"creater", "A0001"},
              {"empName", "王小明"},        {"targetScope", "一廠區"},             {"target", "飯菜質量"},
              {"status", "1"},             {"complainContent", "米飯夾生"},        {"createDate", "2016-06-02T12:00:00"}};
    c.update(extra);
    return c;
}

TEST(FoodAppealCellTest, TheRowNamesOnlyTheFourKnownStatesAndHandsTheWordToTheRecord) {
    struct Case {
        Json status;
        const char* word;
    };
    const Case cases[] = {{"1", "提交"}, {"2", "已受理"}, {"X", "駁回"}, {"4", "結案"},
                          {"3", ""},     {"0", ""},      {nullptr, ""}};
    auto cell = std::make_shared<FoodAppealCell>();
    for (const Case& c : cases) {
        // The record arrives with an old statusDesc, so the second check shows that the cell
        // overwrites it even when the state has no word. It is not const because setComplain()
        // writes that word back into it.
        auto record = recordFromJson<ComplaintRecord>(foodComplaint(1, {{"status", c.status}, {"statusDesc", "舊"}}));
        cell->setComplain(record);
        EXPECT_EQ(cell->formStateLabel->text(), c.word) << c.status.dump();
        EXPECT_EQ(record.statusDesc.value_or(""), c.word) << c.status.dump();
    }
    EXPECT_EQ(cell->formNoLabel->text(), "FA1");
    EXPECT_EQ(cell->complainCreatPeo->text(), "A0001-王小明");
    EXPECT_EQ(cell->complainPeoLabel->text(), "一廠區-飯菜質量");
}

TEST(FoodAppealCellTest, TheDayIsTheOneWrittenInAnyZoneAndMissingStaysEmpty) {
    // The device's zone is shared by the whole process, so it is saved here and put back after the
    // loop; otherwise later tests would run in the last zone of the list.
    const std::string previous = TimeZone::device().name();
    auto cell = std::make_shared<FoodAppealCell>();
    // At 23:30 a conversion between zones easily changes the day: read as UTC and shown in
    // Shanghai, eight hours ahead, it would be 07:30 on 3 June. The written day must come out in
    // every zone.
    for (const char* zone : {"Asia/Shanghai", "America/Los_Angeles", "UTC", "Pacific/Kiritimati"}) {
        TimeZone::setDevice(zone);
        auto late = recordFromJson<ComplaintRecord>(foodComplaint(1, {{"createDate", "2016-06-02T23:30:00"}}));
        cell->setComplain(late);
        EXPECT_EQ(cell->complainTimeLabel->text(), "2016-06-02") << zone;
    }
    TimeZone::setDevice(previous);
    auto undated = recordFromJson<ComplaintRecord>(foodComplaint(1, {{"createDate", nullptr}}));
    cell->setComplain(undated);
    EXPECT_EQ(cell->complainTimeLabel->text(), "");
}

class FoodAppealTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0001"); }
    void answerComplaints(int count) {
        // The count is captured by value because the handler runs after this method has returned.
        server().answer("POST", std::string("/vlhb/") + Appeals::kPath, [count](const RecordedRequest& r) {
            Json body = r.json().value_or(Json::object());
            const int page = int(jsonInt(body, "page", 1)), size = int(jsonInt(body, "pageSize", 10));
            Json rows = Json::array();
            // Takes the records of the page asked for and stops at the last one: with 12 records,
            // page 2 of size 10 covers i = 10 and 11, that is FA11 and FA12. A page beyond the end
            // comes back empty, still with the total.
            for (int i = (page - 1) * size; i < std::min(count, page * size); ++i)
                rows.push_back(foodComplaint(i + 1, {{"status", i % 2 ? "X" : "4"}}));
            return FakeResponse{200, Json{{"complaints", rows}, {"totalCount", count}}.dump()};
        });
    }
    std::shared_ptr<Appeals> open() {
        auto screen = Navigator::make<Appeals>(Appeals::kStoryboard, Appeals::kIdentifier);
        window = show(screen);
        settle();
        return screen;
    }
    std::shared_ptr<Window> window;
};

TEST_F(FoodAppealTest, TwelveComplaintsComeInTwoPagesAndTheListThenEnds) {
    answerComplaints(12);
    auto screen = open();
    auto asked = sent(Appeals::kPath);
    ASSERT_EQ(asked.size(), 1u);
    // Only the token says whose complaints are listed.
    EXPECT_EQ(*asked[0].json(), (Json{{"page", 1}, {"pageSize", 10}}));
    EXPECT_EQ(asked[0].header("token"), "test-token");
    EXPECT_EQ(screen->list().count(), 10u);
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), 153);
    auto footer = screen->list().paging().footer();
    // 12 records at 10 a page make 2 pages, and the title names the page about to be loaded, not
    // the one on show. It is read for the refreshing state without the footer being in that state.
    EXPECT_EQ(footer->title(RefreshState::Refreshing), "數據加載中...\n共2頁,第2頁");
    EXPECT_NE(footer->state(), RefreshState::NoMoreData);
    ASSERT_TRUE(driver().loadMore(screen->tableView()).ok);
    settle();
    EXPECT_EQ(*sent(Appeals::kPath).back().json(), (Json{{"page", 2}, {"pageSize", 10}}));
    EXPECT_EQ(screen->list().count(), 12u);
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);
}

TEST_F(FoodAppealTest, WithoutComplaintsOneLowRowSaysSoAndOpensNothing) {
    answerComplaints(0);
    auto screen = open();
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 1u);
    EXPECT_NE(driver().screen().find("暫無申訴記錄"), std::string::npos) << driver().screen();
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), 50);
    // The result is left unchecked, since the row may refuse the tap; the test is that the list
    // stays on top.
    driver().tapRow(screen->tableView(), 0, 0);
    settle();
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);
}

TEST_F(FoodAppealTest, ARowOpensItsComplaintWithTheRowsStateAndComingBackReadsPageOneAgain) {
    answerComplaints(12);
    auto screen = open();
    // Loads the second page first, so that the 10 records after coming back show a list started
    // over and not one left at 12.
    ASSERT_TRUE(driver().loadMore(screen->tableView()).ok);
    settle();
    // Row 1 is the handler's i = 1, an odd one, and so has status "X", the state the form must
    // show as 駁回.
    ASSERT_TRUE(driver().tapRow(screen->tableView(), 0, 1).ok);
    settle();
    auto form = std::dynamic_pointer_cast<FoodComplaintViewController>(
        screen->navigationController()->topViewController());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isViewMode());
    EXPECT_EQ(form->stateLabel()->text(), "駁回");
    // Taken while the form is open, so the one request more can only come from going back.
    const auto before = sent(Appeals::kPath).size();
    ASSERT_TRUE(driver().tap("返回").ok);
    settle();
    ASSERT_EQ(sent(Appeals::kPath).size(), before + 1);
    EXPECT_EQ(*sent(Appeals::kPath).back().json(), (Json{{"page", 1}, {"pageSize", 10}}));
    EXPECT_EQ(screen->list().count(), 10u);

    // "新增" opens an empty form.
    ASSERT_TRUE(driver().tap("新增").ok);
    settle();
    // The same class serves both uses, so the type alone does not tell an empty form from an
    // opened complaint; isViewMode() and the state word do.
    form = std::dynamic_pointer_cast<FoodComplaintViewController>(screen->navigationController()->topViewController());
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isViewMode());
    EXPECT_EQ(form->stateLabel()->text(), "開立");
}

}  // namespace
}  // namespace hv::test
