/*
 * Covers the way into the meeting module: the ranking screen with its two top-five lists, the
 * stored id of the user's own profile, and the tab screen behind the entry button. openRanking
 * sets the answer for the own member, shows the ranking and waits for it to settle. The top-five
 * answer is left to the test and has to be set before that call. Pages opened from the ranking are
 * read through top, the navigation stack's last screen.
 */
#include "matchmaking/entry/MeetingRankingTableViewController.h"

#include "core/records/User.h"
#include "matchmaking/entry/MeetingRankingCell.h"
#include "matchmaking/entry/MeetingTabBarViewController.h"
#include "matchmaking/records/MemberLike.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "ui/controls/UnreadDotButton.h"
#include "tests/matchmaking/MeetingTestSupport.h"

namespace hv::test {
namespace {

using Ranking = MeetingRankingTableViewController;

class MeetingEntryTest : public MeetingFixture {
protected:
    std::shared_ptr<Ranking> openRanking(const Json& own) {
        answer(MeetingBoard::kMemberPath, own);
        ranking = Navigator::make<Ranking>(MeetingBoard::kStoryboard, MeetingBoard::kRanking);
        window = show(ranking);
        settle();
        return ranking;
    }
    std::shared_ptr<ViewController> top() { return ranking->navigationController()->topViewController(); }
    std::shared_ptr<Ranking> ranking;
};

TEST_F(MeetingEntryTest, TheRankingShowsBothTopFivesAndOpensAMembersPage) {
    loginMember("A0001", "1", false);
    // A member with no like count and an empty name still gets a row: the name falls back to a
    // placeholder and the count reads "0" instead of being hidden.
    Json girl = datingMember("B1001", "0");
    girl.erase("likeNum");
    girl["empName"] = "";
    answer(MeetingBoard::kTop5Path, Json{{"datMemberGirlList", {girl, datingMember("B1002", "0")}},
                                         {"datMemberBoyList", Json::array()}});
    openRanking(Json{{"datingMember", datingMember("A0001", "1", 42)}});
    auto& table = *ranking->tableView();
    EXPECT_EQ(ranking->titleForHeaderInSection(table, 0), "女神TOP5");
    EXPECT_EQ(ranking->titleForHeaderInSection(table, 1), "男神TOP5");
    EXPECT_EQ(ranking->numberOfRowsInSection(table, 1), 0u);
    // Rows count from 0 and ranks from 1, so row 1 carries the rank "2".
    auto cell = std::dynamic_pointer_cast<MeetingRankingCell>(ranking->cellForRowAtIndexPath(table, {0, 1}));
    EXPECT_EQ(cell->rankLabel->text(), "2");
    cell = std::dynamic_pointer_cast<MeetingRankingCell>(ranking->cellForRowAtIndexPath(table, {0, 0}));
    EXPECT_EQ(cell->nameLabel->text(), "暫無數據");
    EXPECT_EQ(cell->zanNumLabel->text(), "0");
    EXPECT_FALSE(cell->zanNumLabel->isHidden());

    // The same path answered for the own member while the ranking opened, so it is switched to the
    // tapped member before the tap.
    answer(MeetingBoard::kMemberPath, Json{{"datingMember", datingMember("B1002", "0")}});
    ASSERT_TRUE(driver().tapRow(Driver::Target(), 0, 1).ok);
    settle();
    auto page = std::dynamic_pointer_cast<MeetingVIPInfoTableViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->empNo, "B1002");
}

// The own profile id counts only for the employee it was stored for.
TEST_F(MeetingEntryTest, TheOwnProfileIdBelongsToItsEmployee) {
    answer(MeetingBoard::kTop5Path, Json::object());
    loginMember("A0001", "1", false);
    openRanking(Json{{"datingMember", datingMember("A0001", "1", 42)}});
    // Login stored no id here, so the 42 can only come from the member answer the ranking
    // received.
    EXPECT_EQ(OwnProfileId::forEmployee("A0001"), 42);
    EXPECT_EQ(sent(MeetingBoard::kMemberPath)[0].json().value_or(Json()), (Json{{"empNo", "A0001"}}));

    // Another employee logs in on the same phone: the stored id is not theirs.
    loginAs("A0003", "test-token", Json{{"empSex", "1"}});
    EXPECT_FALSE(OwnProfileId::loggedInHasProfile());
    auto user = User::stored();
    DatingMember woman = recordFromJson<DatingMember>(datingMember("B1001", "0"));
    // The refusal is about the missing profile: the id 42 is still stored, but it belongs to A0001
    // and must not let A0003 give a like.
    EXPECT_EQ(MemberLike::check(woman, *user), MemberLike::Refusal::NoProfile);

    // A member answer without an id removes it.
    answer(MeetingBoard::kMemberPath, Json::object());
    // Calling the appearance step directly makes the ranking ask for the own member again without
    // building a new screen.
    ranking->viewWillAppear(false);
    settle();
    EXPECT_TRUE(UserDefaults::standard().objectForKey(OwnProfileId::kKey).is_null());
}

TEST_F(MeetingEntryTest, EnteringTheModuleShowsItsTabsEncountersFirst) {
    loginMember("A0001", "1", true);
    answer(MeetingBoard::kTop5Path, Json::object());
    // The encounter tab comes first and loads its members when the module opens, so its list needs
    // an answer too, even an empty one.
    answer(MeetingBoard::kMembersPath, Json{{"datMemberList", Json::array()}});
    openRanking(Json::object());
    ASSERT_TRUE(driver().tap("進入主頁").ok);
    settle();
    auto tabs = std::dynamic_pointer_cast<MeetingTabBarViewController>(top());
    ASSERT_TRUE(tabs);
    ASSERT_FALSE(tabs->viewControllers().empty());
    EXPECT_EQ(tabs->viewControllers()[0]->tabBarItem().title(), "邂逅");
    EXPECT_EQ(tabs->title(), "邂逅");
    EXPECT_EQ(tabs->msgBtn->currentTitle(), "消息");
}

TEST_F(MeetingEntryTest, OfflineTheRankingSendsNothingAndSaysSo) {
    loginMember("A0001", "1", true);
    // The network has to be off before the ranking opens, since its requests start with its
    // appearance. The exact comparison below also proves that the message comes once.
    setNetwork(0);
    openRanking(Json::object());
    EXPECT_TRUE(sent(MeetingBoard::kTop5Path).empty());
    EXPECT_EQ(errors(), std::vector<std::string>{"無可用的網絡連結！"});
}

}  // namespace
}  // namespace hv::test
