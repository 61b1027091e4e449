/*
 * Tests three parts of the matchmaking screens: looking up a member by number, the paged list of
 * mutual likes, and the head row of a member card. The lookup tests share a fixture that opens the
 * screen and types a number; the others build their screen or cell themselves. In each test the
 * login comes first, then any answers the server is to give, and settle() lets requests finish
 * before their results are read. Where a test changes an answer halfway, later requests get the
 * new one.
 */
#include "matchmaking/member/MeetingPerInfoCell.h"
#include "matchmaking/messages/MutualLikingCell.h"
#include "matchmaking/messages/MutualLikingTableViewController.h"
#include "matchmaking/records/DatingMember.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "matchmaking/together/TogetherViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "tests/matchmaking/MeetingTestSupport.h"

namespace hv::test {
namespace {

// Keeps the navigation controller beside the fixture's window, so a test can see which page is on
// top after a tap.
class TogetherTest : public MeetingFixture {
protected:
    // Each call makes a fresh screen and replaces the window, so no card or number is left from
    // the lookup before.
    std::shared_ptr<TogetherViewController> openTogether() {
        auto screen = Navigator::make<TogetherViewController>(MeetingBoard::kStoryboard, MeetingBoard::kTogether);
        nav = std::make_shared<NavigationController>(screen);
        window = show(nav);
        settle();
        return screen;
    }
    // Return is what starts the lookup; typing alone sends nothing. The answer for the member has
    // to be registered before this is called.
    void lookUp(TogetherViewController& screen, const std::string& number) {
        ASSERT_TRUE(driver().type(screen.searchBar->field(), number).ok);
        ASSERT_TRUE(driver().pressReturn(screen.searchBar->field()).ok);
        settle();
    }
    std::shared_ptr<NavigationController> nav;
};

// datFollower is the request the user made and datMyFollower the one the member made to the user.
// The same W therefore reads 等待中 in the first and brings up the refuse button in the second.
TEST_F(TogetherTest, TheCardShowsThePairsStateFromTheLookedUpMember) {
    loginMember("A0001", "1", true);
    struct Case { const char* name; Json changes; const char* sex; const char* title; bool refuseShown; };
    // An empty title does not mean the button is gone: it stays visible in each of these cases,
    // also for no request and broken up.
    const Case cases[] = {
        {"no request", Json::object(), "0", "", false},
        {"asked", {{"datFollower", {{"status", "W"}}}}, "0", "等待中", false},
        {"asked me", {{"datMyFollower", {{"status", "W"}, {"datingFollowerId", 4}}}}, "0", "", true},
        {"a pair", {{"datMyFollower", {{"status", "Y"}}}}, "0", "分手", false},
        {"refused me", {{"datFollower", {{"status", "N"}}}}, "0", "被拒絕", false},
        {"broken up", {{"datFollower", {{"status", "X"}}}}, "0", "", false},
    };
    for (const Case& c : cases) {
        Json member = datingMember("B1001", c.sex);
        // The case's keys are laid over an otherwise ordinary member, so the request state is all
        // that differs between cases.
        member.update(c.changes);
        answer(MeetingBoard::kMemberPath, Json{{"datingMember", member}});
        auto screen = openTogether();
        EXPECT_TRUE(screen->infoView->isHidden()) << c.name;
        ASSERT_NO_FATAL_FAILURE(lookUp(*screen, "B1001"));
        EXPECT_FALSE(screen->infoView->isHidden()) << c.name;
        EXPECT_EQ(screen->infoView->togetherBtn->currentTitle(), c.title) << c.name;
        EXPECT_FALSE(screen->infoView->togetherBtn->isHidden()) << c.name;
        EXPECT_EQ(!screen->infoView->refuseBtn->isHidden(), c.refuseShown) << c.name;
    }
    // One's own number, the same sex: no control row.
    answer(MeetingBoard::kMemberPath, Json{{"datingMember", datingMember("A0001", "1")}});
    // Number and sex are both the user's own here. The tap is tried as well, since a hidden
    // control must not react.
    auto own = openTogether();
    ASSERT_NO_FATAL_FAILURE(lookUp(*own, "A0001"));
    EXPECT_TRUE(own->infoView->togetherBtn->isHidden());
    EXPECT_FALSE(driver().tap(own->infoView->togetherBtn).ok);
}

// Shows two outcomes of a second lookup: an answer without a profile leaves the earlier card up
// and adds a message, while an error takes the card away.
TEST_F(TogetherTest, ANumberWithoutAProfileKeepsTheCardAndAFailureHidesIt) {
    loginMember("A0001", "1", true);
    answer(MeetingBoard::kMemberPath, Json{{"datingMember", datingMember("B1001", "0")}});
    auto screen = openTogether();
    ASSERT_NO_FATAL_FAILURE(lookUp(*screen, "B1001"));
    // Only empNo comes back, and this counts as having no profile.
    answer(MeetingBoard::kMemberPath, Json{{"datingMember", {{"empNo", "C0001"}}}});
    ASSERT_NO_FATAL_FAILURE(lookUp(*screen, "C0001"));
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"ta還沒有完善個人詳情哟～"});
    EXPECT_FALSE(screen->infoView->isHidden());
    EXPECT_EQ(screen->infoView->datingMember()->empNo, "B1001");
    // The text is not looked at first: an empty one is asked too.
    ASSERT_TRUE(driver().clear(screen->searchBar->field()).ok);
    ASSERT_TRUE(driver().pressReturn(screen->searchBar->field()).ok);
    settle();
    EXPECT_EQ(sent(MeetingBoard::kMemberPath).back().json().value_or(Json()), (Json{{"empNo", ""}}));
    // Status 500 makes the lookup fail although the same number was found before.
    answer(MeetingBoard::kMemberPath, Json{{"message", "x"}}, 500);
    ASSERT_NO_FATAL_FAILURE(lookUp(*screen, "B1001"));
    EXPECT_TRUE(screen->infoView->isHidden());
}

TEST_F(TogetherTest, TheSearchBarsCancelReadsItsOwnTitleAndEmptiesTheNumber) {
    loginMember("A0001", "1", true);
    auto screen = openTogether();
    const auto& cancel = screen->searchBar->cancelButton();
    // With nothing typed the button cannot be tapped; the first text makes it appear.
    EXPECT_FALSE(driver().tap(cancel).ok);
    ASSERT_TRUE(driver().type(screen->searchBar->field(), "B1001").ok);
    EXPECT_FALSE(cancel->isHidden());
    EXPECT_EQ(cancel->currentTitle(), "取消");
    EXPECT_NE(driver().screen().find("取消"), std::string::npos);
    ASSERT_TRUE(driver().tap(cancel).ok);
    settle();
    EXPECT_EQ(screen->searchBar->text(), "");
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_TRUE(sent(MeetingBoard::kMemberPath).empty());
}

TEST_F(TogetherTest, BackFromTheMembersPageTheSameNumberIsAskedAgain) {
    loginMember("A0001", "1", true);
    answer(MeetingBoard::kMemberPath, Json{{"datingMember", datingMember("B1001", "0")}});
    auto screen = openTogether();
    ASSERT_NO_FATAL_FAILURE(lookUp(*screen, "B1001"));
    server().clearRequests();
    ASSERT_TRUE(driver().tap(screen->infoView).ok);
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<MeetingVIPInfoTableViewController>(nav->topViewController()));
    // Cleared once more now that the member's page is open, so the requests read below can only
    // come from going back.
    server().clearRequests();
    driver().goBack();
    driver().advance(1);
    settle();
    auto asked = sent(MeetingBoard::kMemberPath);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().json().value_or(Json()), (Json{{"empNo", "B1001"}}));
    EXPECT_EQ(screen->searchBar->text(), "B1001");
    EXPECT_FALSE(screen->infoView->isHidden());
    EXPECT_TRUE(screen->searchBarText.empty());
}

// Twenty-three rows at ten a page make three pages of 10, 10 and 3.
TEST_F(MeetingFixture, MutualLikesComeTenAPageIntoMemberPages) {
    loginMember("A0001", "1", true);
    std::vector<Json> rows;
    for (int i = 0; i < 23; ++i)
        rows.push_back(Json{{"datingInterestId", i}, {"empNo", "B" + std::to_string(1100 + i)}, {"empName", "林" + std::to_string(i)}});
    answerPaged(MeetingBoard::kInterestListPath, "datInterestList", rows);
    answer(MeetingBoard::kMemberPath, Json{{"datingMember", datingMember("B1100", "0")}});
    auto screen = Navigator::make<MutualLikingTableViewController>(MeetingBoard::kStoryboard, MeetingBoard::kMutualLikes);
    auto nav = std::make_shared<NavigationController>(screen);
    window = show(nav);
    settle();
    EXPECT_EQ(screen->list().count(), 10u);
    auto footer = RefreshFooter::of(*screen->tableView());
    // The footer names the page that would come next, so with the first one loaded it says page 2
    // of 3.
    EXPECT_EQ(footer->title(RefreshState::Refreshing), "數據加載中...\n共3頁,第2頁");
    // Two loads bring the remaining 13 rows. The third finds all 23 there and must send nothing,
    // which the count of three requests below confirms.
    for (int i = 0; i < 3; ++i) {
        driver().loadMore(screen->tableView());
        settle();
    }
    EXPECT_EQ(screen->list().count(), 23u);
    EXPECT_EQ(sent(MeetingBoard::kInterestListPath).size(), 3u);
    EXPECT_NE(driver().render(true).text.find("恭喜！你和林0互相喜歡啦！點擊查看ta的詳細信息。"), std::string::npos);
    ASSERT_TRUE(driver().tapRow(screen->tableView(), 0, 0).ok);
    settle();
    auto page = std::dynamic_pointer_cast<MeetingVIPInfoTableViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->empNo, "B1100");
}

TEST_F(MeetingFixture, AMutualLikeWithoutPicturesNeverShowsThoseOfTheRowBefore) {
    loginMember("A0001", "1", true);
    server().answer("GET", "/vlhb/resources/download/dating/own.png", 200, meetingPng(), "image/png");
    server().answer("GET", "/vlhb/resources/download/dating/b1100.png", 200, meetingPng(), "image/png");
    answerPaged(MeetingBoard::kInterestListPath, "datInterestList",
                {Json{{"empNo", "B1100"}, {"empName", "林芳"}, {"userImgPath", "dating/own.png"},
                      {"userLikeImgPath", "dating/b1100.png"}}});
    auto screen = Navigator::make<MutualLikingTableViewController>(MeetingBoard::kStoryboard, MeetingBoard::kMutualLikes);
    window = show(std::make_shared<NavigationController>(screen));
    settle();
    // Looked up anew at each use, because a reload may put another cell in the row.
    auto cell = [&] {
        return std::dynamic_pointer_cast<MutualLikingCell>(screen->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    };
    ASSERT_TRUE(cell());
    EXPECT_TRUE(cell()->imgViewOfYou->image());
    EXPECT_TRUE(cell()->imgViewOfHim->image());
    // The list comes again with another member whose pictures are missing.
    answerPaged(MeetingBoard::kInterestListPath, "datInterestList", {Json{{"empNo", "B1101"}, {"empName", "陳靜"}}});
    // Pulling down loads the list again from the new answer, which has neither userImgPath nor
    // userLikeImgPath.
    driver().pull(screen->tableView());
    settle();
    ASSERT_TRUE(cell());
    EXPECT_EQ(cell()->infoLabel->text(), "恭喜！你和陳靜互相喜歡啦！點擊查看ta的詳細信息。");
    EXPECT_FALSE(cell()->imgViewOfYou->image());
    EXPECT_FALSE(cell()->imgViewOfHim->image());
}

}  // namespace
}  // namespace hv::test

namespace hv::test {
namespace {

// The head row of a member inside a request and on one's own page.
TEST_F(MeetingFixture, TheMemberHeadRowNamesTheSexOnlyInsideARequestAndFallsBackByWhoseSex) {
    loginMember("A0001", "1", true);
    struct Case { const char* name; bool isMsg; bool isNoDetailVc; Json changes; const char* line; const char* nameLine; };
    // isMsg marks a card inside a request and isNoDetailVc one on the user's own page. Each part
    // of the line brings its own tab, so a missing part takes its tab along: without height and
    // star sign the text is empty, not two tabs.
    const Case cases[] = {
        {"inside a request", true, false, Json::object(), "女\t165cm\t雙魚座\t", "B1001-林雅婷"},
        {"own page", false, true, Json::object(), "165cm\t雙魚座\t", "B1001-林雅婷"},
        {"own page, nothing readable", false, true, {{"height", nullptr}, {"constellationName", ""}}, "", "B1001-林雅婷"},
        {"no name", true, false, {{"empName", ""}}, "女\t165cm\t雙魚座\t", "暫無數據"},
    };
    for (const Case& c : cases) {
        // The age follows the device's day and zone: left out here (an unreadable birthday).
        Json member = datingMember("B1001", "0");
        member["datBir"] = "x";
        // Applied last so that a case can overwrite a field; a null height replaces the 165 and
        // does not leave it standing.
        member.update(c.changes);
        auto made = std::make_shared<MeetingPerInfoCell>();
        MeetingPerInfoCell& cell = *made;
        // Both flags are set before setDatingMember(), so they are in place when the labels are
        // filled.
        cell.isMsg = c.isMsg;
        cell.isNoDetailVc = c.isNoDetailVc;
        cell.setDatingMember(std::make_shared<DatingMember>(recordFromJson<DatingMember>(member)));
        settle();
        EXPECT_EQ(cell.infoLabel->text(), c.line) << c.name;
        EXPECT_EQ(cell.nameLabel->text(), c.nameLine) << c.name;
        // Without pictures: the member's sex inside a request, the user's own (a man) on one's own page.
        EXPECT_EQ(cell.imgView->image() ? cell.imgView->image()->name() : "", c.isMsg ? "woman.png" : "man.png") << c.name;
    }
}

}  // namespace
}  // namespace hv::test
