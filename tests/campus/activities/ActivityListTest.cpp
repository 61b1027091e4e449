/*
 * Tests the activity list screen, its activities and votes channels, and the cell that shows one
 * activity. Two builders make the server's JSON. A screen test registers its answers first, calls
 * open() to log the screen in front of the fake server, then drives taps and paging through
 * driver(), with settle() after each step so that pending work finishes before anything is
 * checked. Checks look at both sides: the requests that went out and the records or page the
 * screen ended up with. The cell test needs neither login nor server and feeds records straight to
 * the cell.
 */
#include <gtest/gtest.h>

#include "campus/activities/Activity.h"
#include "campus/activities/ActivityInfoCell.h"
#include "campus/activities/ActivityViewController.h"
#include "core/Navigator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "votes/description/VoteDescriptionViewController.h"

namespace hv::test {
namespace {

using ActivityList = ActivityViewController;

// The keys in extra are merged last, so they replace the defaults: passing isEnter "Y" overrides
// the "N" set here, and a null value stays in the row as null. The total is repeated in every row
// because the list reads it from the records, not from the page around them.
Json activityRow(int id, long long total, const Json& extra = Json::object()) {
    Json row{{"activityInfoId", id},
             {"activityName", "活動" + std::to_string(id)},
             {"signStartTime", "2025-12-28T09:00:00"},
             {"signEndTime", "2026-01-05T17:00:00"},
             {"enterLimit", 40},
             {"enterCount", 12},
             {"isEnter", "N"},
             {"totalCount", total}};
    row.update(extra);
    return row;
}

// Ids run on from first, so activityPage(11, 10, 25) holds ids 11 to 20, each row claiming a total
// of 25.
Json activityPage(int first, int count, long long total) {
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) rows.push_back(activityRow(first + i, total));
    return Json{{"activityList", rows}};
}

class ActivityListTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0001"); }
    // Answers must be registered before this call, because showing the screen already sends both
    // channels' requests. A failed assertion here leaves only this method, which is why callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    void open() {
        screen = Navigator::make<ActivityList>(ActivityList::kStoryboard, ActivityList::kIdentifier);
        ASSERT_TRUE(screen);
        window = show(screen);
        settle();
    }
    std::shared_ptr<ActivityList> screen;
    std::shared_ptr<Window> window;
};

TEST(ActivityInfoCellTest, TheRowShowsThePeriodPlacesAndTheMarkUnlessPlainlyNotSignedUp) {
    struct Case {
        Json extra;
        const char* period;
        const char* signUps;
        bool mark;
    };
    // The mark is hidden for "N" alone, so a null isEnter still shows it, while a null enterCount
    // reads as zero people. An end time that is no date replaces the whole period, although the
    // start is valid.
    const Case cases[] = {
        {{{"isEnter", "N"}}, "2025.12.28-2026.01.05", "12人", false},
        {{{"isEnter", "Y"}}, "2025.12.28-2026.01.05", "12人", true},
        {{{"isEnter", nullptr}, {"enterCount", nullptr}}, "2025.12.28-2026.01.05", "0人", true},
        {{{"signEndTime", "later"}}, "報名時間未確定", "12人", false},
    };
    // One cell serves all the cases, as a reused row would, so each model has to overwrite what
    // the one before it left: the mark goes from hidden to shown and back to hidden.
    auto cell = std::make_shared<ActivityInfoCell>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.dump());
        cell->setActivityModel(recordFromJson<Activity>(activityRow(7, 1, c.extra)));
        EXPECT_EQ(cell->titleLabel->text(), "活動7");
        EXPECT_EQ(cell->timeLabel->text(), c.period);
        EXPECT_EQ(cell->totalLabel->text(), "40人");
        EXPECT_EQ(cell->signUpLabel->text(), c.signUps);
        EXPECT_EQ(cell->isEnterImg->isHidden(), !c.mark);
    }
    // A number for the key is kept as its text.
    EXPECT_EQ(recordFromJson<Activity>(activityRow(8101, 1)).activityInfoId, "8101");
}

TEST_F(ActivityListTest, BothChannelsLoadOnAppearingAndPageByTheFirstRecordsTotal) {
    answer(ActivityList::kActivitiesPath, activityPage(1, 10, 25));
    answer(ActivityList::kPapersPath, Json{{"paperHeadList", Json::array()}});
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(sent(ActivityList::kActivitiesPath).size(), 1u);
    EXPECT_EQ(sent(ActivityList::kActivitiesPath)[0].json().value_or(Json()), (Json{{"page", 1}, {"limit", 10}}));
    EXPECT_EQ(sent(ActivityList::kActivitiesPath)[0].header("token"), "test-token");
    ASSERT_EQ(sent(ActivityList::kPapersPath).size(), 1u);
    EXPECT_EQ(screen->activities().size(), 10u);

    // The pages add up as 10 + 10 + 5 = 25, the total every row states, so nothing is left to ask
    // for after page 3.
    answer(ActivityList::kActivitiesPath, activityPage(11, 10, 25));
    ASSERT_TRUE(driver().loadMore(screen->tab1).ok);
    settle();
    answer(ActivityList::kActivitiesPath, activityPage(21, 5, 25));
    ASSERT_TRUE(driver().loadMore(screen->tab1).ok);
    settle();
    EXPECT_EQ(screen->activities().size(), 25u);
    EXPECT_EQ(sent(ActivityList::kActivitiesPath).back().json().value_or(Json())["page"], 3);
    // The result is not checked, since the list may refuse the pull; what matters is that the
    // request count stays at 3.
    driver().loadMore(screen->tab1);
    settle();
    EXPECT_EQ(sent(ActivityList::kActivitiesPath).size(), 3u);  // everything is there

    // The vote channel is empty: one row says so and leads nowhere.
    ASSERT_TRUE(driver().tap("投票通道").ok);
    settle();
    EXPECT_EQ(screen->seg->selectedSegmentIndex(), 1);
    EXPECT_NE(driver().screen().find("暫無數據"), std::string::npos) << driver().screen();
}

TEST_F(ActivityListTest, AVotePaperOpensItsDescriptionAsVotedOrNot) {
    answer(ActivityList::kActivitiesPath, Json{{"activityList", Json::array()}});
    Json paper{{"paperNo", "V201"}, {"paperTitle", "二食堂新菜品評選"}, {"target", "選出新菜"}, {"isRealName", "Y"},
               {"startDate", "2025-12-20T00:00:00"}, {"endDate", "2026-01-10T00:00:00"}, {"attendance", "3"},
               {"isUserVoted", "Y"}, {"totalCount", 1}};
    answer(ActivityList::kPapersPath, Json{{"paperHeadList", Json::array({paper})}});
    // Registered before the row is tapped, so the description page finds its report answered when
    // it opens.
    answer("au/vote_queryReport.action", Json{{"paperHead", {{"attendance", "3"}}}});
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(screen->papers().size(), 1u);
    ASSERT_TRUE(driver().tap("投票通道").ok);
    settle();
    ASSERT_TRUE(driver().tapRow(screen->tab2, 0, 0).ok);
    settle();
    // The cast doubles as the check on which page opened: any other controller on top gives null,
    // and the assertion stops the test before page is used.
    auto page = std::dynamic_pointer_cast<VoteDescriptionViewController>(screen->navigationController()->topViewController());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->hasAnswer());
    EXPECT_EQ(page->onePaperHeader().paperNo, "V201");
}

}  // namespace
}  // namespace hv::test
