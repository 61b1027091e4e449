/*
 * Drives the two succour screens against a fake server: the member's own records in four tabs, and
 * the paged list of one kind. Opening a screen sends its request, so answers, network state and
 * stored login must be set up before it is shown, and settle() must run before results are
 * checked. The tests compare the recorded requests with the rows, the footer state and the text on
 * screen. Requests add up within a test, so the expected counts include those of earlier steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "account/LoginViewController.h"
#include "core/Navigator.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "union/succour/AidKindTable.h"
#include "union/succour/AidPolicy.h"
#include "union/succour/HardshipAidViewController.h"
#include "union/succour/SuccourApplicationsViewController.h"

namespace hv::test {
namespace {

using Aid = HardshipAidViewController;
using Applications = SuccourApplicationsViewController;
// The bare path goes to answer() and sent(), while server().answer takes it with "/vlhb/" in
// front.
const std::string kOwnPath = Aid::kRecordsPath;
const std::string kKindPath = Applications::kListPath;

// The number goes into both succourApplyId and empNo, so rows can be told apart; the paging tests
// read the id to see which page a row came from.
Json aid(int n, const std::string& kind, const std::string& state = "2") {
    return {{"succourApplyId", n},   {"succourType", kind}, {"state", state},        {"applyNo", "A0001"},
            {"applyEmpName", "王小明"}, {"empNo", "E" + std::to_string(n)}, {"empName", "受助人"},
            {"checkMoney", "300"},   {"applyDate", "2016-03-01T00:00:00"}};
}

class SuccourScreensTest : public AppFixture {
protected:
    // Stores the member and token that the requests carry. The login tests undo this by removing
    // "userInfo" before they open the screen.
    void SetUp() override { loginAs("A0001", "test-token", {{"userName", "王小明"}}); }

    // The server's applications of a kind: `count` of them, sliced by "page" and "limit".
    void answerKind(int count, bool withTotal = true) {
        // The lambda copies count and withTotal because it runs on later requests, after
        // answerKind has returned.
        server().answer("POST", "/vlhb/" + kKindPath, [count, withTotal](const RecordedRequest& r) {
            Json body = r.json().value_or(Json::object());
            const int page = int(jsonInt(body, "page", 1)), limit = int(jsonInt(body, "limit", 10));
            Json rows = Json::array();
            // With 25 records and a limit of 10, page 3 runs i from 20 to 24 and gives ids 21 to
            // 25. A page past the end gives an empty list.
            for (int i = (page - 1) * limit; i < std::min(count, page * limit); ++i)
                rows.push_back(aid(i + 1, jsonText(body, "succourType")));
            Json answer{{"succourApplyList", rows}};
            // Without "total" the list has to decide for itself whether more pages follow.
            if (withTotal) answer["total"] = count;
            return FakeResponse{200, answer.dump()};
        });
    }
    std::shared_ptr<Aid> openAid() {
        auto screen = Navigator::make<Aid>(Aid::kStoryboard, Aid::kIdentifier);
        window = show(screen);
        settle();
        return screen;
    }
    std::shared_ptr<Applications> openKind(const std::string& kind) {
        auto list = Navigator::make<Applications>(Applications::kStoryboard, Applications::kIdentifier);
        // The kind must be set before the list is shown, because showing it sends the first
        // request, which carries the kind.
        list->setType(kind);
        window = show(list);
        settle();
        return list;
    }
    // Looks at what is in front now, which may be a login or a list pushed over the screen under
    // test.
    std::shared_ptr<ViewController> top() {
        auto nav = std::dynamic_pointer_cast<NavigationController>(window->rootViewController());
        return nav ? nav->topViewController() : window->rootViewController();
    }
    std::shared_ptr<Window> window;
};

TEST_F(SuccourScreensTest, EachTabShowsItsKindsRecordsThenThePolicyAndAMissingKindIsEmpty) {
    // The screen finds each tab's records by key, so the spelling here matters: the two records
    // under the first key are the ones tab 0 counts below.
    answer(kOwnPath, Json{{"desttiuieSuccourApplyList", Json::array({aid(1, "1", "0"), aid(2, "1", "X")})},
                          {"linealHospSuccourApplyList", Json::array({aid(3, "2")})},
                          {"hospitalVisitSuccourApplyList", Json::array({aid(4, "3", "3")})}});
    auto screen = openAid();
    auto asked = sent(kOwnPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(*asked[0].json(), (Json{{"empNo", "A0001"}}));
    EXPECT_EQ(asked[0].header("token"), "test-token");

    EXPECT_EQ(screen->tab(0).records().count(), 2u);
    EXPECT_EQ(screen->tab(1).records().count(), 1u);
    EXPECT_EQ(screen->tab(2).records().count(), 1u);
    // The fourth kind is missing from the answer: one empty row, 50 high, then the policy.
    auto& condolences = *screen->tab(3).tableView();
    // Section 0 holds the records or the one empty row, section 1 the policy as a single row as
    // high as its panel.
    ASSERT_EQ(condolences.numberOfSections(), 2u);
    ASSERT_EQ(condolences.numberOfRowsInSection(0), 1u);
    EXPECT_EQ(condolences.rectForRowAtIndexPath({0, 0}).height(), 50);
    EXPECT_EQ(condolences.rectForRowAtIndexPath({1, 0}).height(), AidPolicy::ofKind("4").panelHeight);

    const std::string shown = driver().screen();
    EXPECT_NE(shown.find("我的幫扶"), std::string::npos);
    EXPECT_NE(shown.find("幫扶政策"), std::string::npos);
    EXPECT_NE(shown.find("A0001-王小明"), std::string::npos);
    EXPECT_NE(shown.find("员工患病导致家庭特困"), std::string::npos);
    // Each record's stages read in order, each with what its dot says.
    EXPECT_NE(shown.find("開立 (進行中) → 簽核中 → 經管結報中 → 結案"), std::string::npos) << shown;
    EXPECT_NE(shown.find("駁回 ✗ → 簽核中 → 經管結報中 → 結案"), std::string::npos) << shown;
    // The state of a stage must be told in words or signs such as (進行中) and ✗; neither of these
    // two words may reach the text.
    EXPECT_EQ(shown.find("dot"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Circle"), std::string::npos) << shown;
    // Records are there to read.
    EXPECT_TRUE(rowsToTap().empty());
}

TEST_F(SuccourScreensTest, TabsAndPagesFollowEachOtherAndAListOpenedFromATabComesBackToIt) {
    answer(kOwnPath, Json::object());
    answerKind(3);
    auto screen = openAid();
    const double W = Screen::mainSize().width;
    ASSERT_TRUE(driver().tap("住院探視").ok);
    settle();
    EXPECT_EQ(screen->pages()->contentOffset().x, 2 * W);
    // A drag that comes to rest on a whole page picks its tab.
    screen->pages()->setContentOffset({1.5 * W, 0});
    EXPECT_EQ(screen->tabs()->selectedSegmentIndex(), 2);
    screen->pages()->setContentOffset({W, 0});
    EXPECT_EQ(screen->tabs()->selectedSegmentIndex(), 1);
    ASSERT_TRUE(driver().tap("住院探視").ok);
    settle();

    ASSERT_TRUE(driver().tap("查看所有 >>>").ok);
    settle();
    auto list = std::dynamic_pointer_cast<Applications>(top());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "住院探視幫扶記錄");
    // Tab positions start at 0 and kinds at 1, so the third tab asks for kind "3".
    EXPECT_EQ(*sent(kKindPath).back().json(), (Json{{"succourType", "3"}, {"page", 1}, {"limit", 10}}));

    ASSERT_TRUE(driver().goBack().ok);
    settle();
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->tabs()->selectedSegmentIndex(), 2);
    EXPECT_EQ(screen->pages()->contentOffset().x, 2 * W);
    // One request from the opening and one from coming back from the list.
    EXPECT_EQ(sent(kOwnPath).size(), 2u);  // every showing asks again

    // Its own back button forgets the tab: the next opening starts on the first.
    auto root = std::make_shared<ViewController>();
    window = show(root);
    // The same screen object is pushed again, since the remembered tab lives in it. It still shows
    // tab 2 here, because it was left by a new window and not by its back button.
    root->navigationController()->pushViewController(screen, false);
    settle();
    EXPECT_EQ(screen->tabs()->selectedSegmentIndex(), 2);
    ASSERT_TRUE(driver().tap("返回").ok);
    settle();
    root->navigationController()->pushViewController(screen, false);
    settle();
    EXPECT_EQ(screen->tabs()->selectedSegmentIndex(), 0);
    EXPECT_EQ(screen->pages()->contentOffset().x, 0);
}

TEST_F(SuccourScreensTest, WithoutAStoredMemberNothingIsAskedAndTheLoginOpens) {
    answer(kOwnPath, Json::object());
    UserDefaults::standard().removeObjectForKey("userInfo");
    openAid();
    EXPECT_TRUE(sent(kOwnPath).empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(top()));
}

TEST_F(SuccourScreensTest, BackingOutOfThatLoginLeavesTheScreenInsteadOfAskingAgain) {
    answer(kOwnPath, Json::object());
    // The screen under test takes the member from this entry, so removing it makes the opening
    // count as not logged in, despite the login in SetUp.
    UserDefaults::standard().removeObjectForKey("userInfo");
    auto root = std::make_shared<ViewController>();
    window = show(root);
    // With a plain screen below, there is somewhere to return to. If the screen asked again on
    // reappearing, the login would open once more and root would not be reached.
    root->navigationController()->pushViewController(Navigator::make<Aid>(Aid::kStoryboard, Aid::kIdentifier), false);
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<LoginViewController>(top()));
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    EXPECT_EQ(top(), root);
    EXPECT_TRUE(sent(kOwnPath).empty());
}

TEST_F(SuccourScreensTest, AKindsApplicationsArePagedByLimitUntilTheTotal) {
    answerKind(25);
    auto list = openKind("1");
    ASSERT_EQ(list->list().count(), 10u);
    // The pages bring 10, 10 and 5 rows. The third reaches the total of 25, which sets the footer
    // to NoMoreData.
    for (int page : {2, 3}) {
        ASSERT_TRUE(driver().loadMore(list->tableView()).ok);
        settle();
        EXPECT_EQ(*sent(kKindPath).back().json(), (Json{{"succourType", "1"}, {"page", page}, {"limit", 10}}));
    }
    EXPECT_EQ(list->list().count(), 25u);
    EXPECT_EQ(RefreshFooter::of(*list->tableView())->state(), RefreshState::NoMoreData);
    // The result is left unchecked, as there may be nothing to pull; what counts is that the
    // requests stay at 3.
    driver().loadMore(list->tableView());
    settle();
    EXPECT_EQ(sent(kKindPath).size(), 3u);

    // A pull asks page 1 again and shows only its rows.
    ASSERT_TRUE(driver().pull(list->tableView()).ok);
    settle();
    EXPECT_EQ(*sent(kKindPath).back().json(), (Json{{"succourType", "1"}, {"page", 1}, {"limit", 10}}));
    EXPECT_EQ(list->list().count(), 10u);
}

TEST_F(SuccourScreensTest, AFullFirstPageOrAnAnswerWithoutTotalEndsTheLoading) {
    // With a total, the 10 rows already reach it; without one, the first answer counts as the
    // whole list.
    for (bool withTotal : {true, false}) {
        answerKind(10, withTotal);
        auto list = openKind("2");
        EXPECT_EQ(list->list().count(), 10u);
        EXPECT_EQ(RefreshFooter::of(*list->tableView())->state(), RefreshState::NoMoreData) << withTotal;
        driver().loadMore(list->tableView());
        settle();
        // Requests of both rounds are counted together: 1 after the first, 2 after the second. An
        // extra page request in either round would raise the number.
        EXPECT_EQ(sent(kKindPath).size(), withTotal ? 1u : 2u) << withTotal;
    }
}

TEST_F(SuccourScreensTest, AnEmptyOrFailedListCanBePulledAgain) {
    answerKind(0);
    auto list = openKind("4");
    EXPECT_NE(driver().screen().find("暫無幫扶信息"), std::string::npos);
    // Takes the place of the empty answer, so the pull fails. The later pull must still send a
    // request, which a list stuck in its loading state would not do.
    server().answer("POST", "/vlhb/" + kKindPath, 500, Json::object());
    ASSERT_TRUE(driver().pull(list->tableView()).ok);
    settle();
    EXPECT_EQ(sent(kKindPath).size(), 2u);
    driver().advance(5);
    answerKind(2);
    ASSERT_TRUE(driver().pull(list->tableView()).ok);
    settle();
    EXPECT_EQ(sent(kKindPath).size(), 3u);
    EXPECT_EQ(list->list().count(), 2u);
}

// Opened without network, the list says so in its own words, sends nothing and shows
// its empty row.
TEST_F(SuccourScreensTest, AListOpenedWithoutNetworkSaysSoInItsOwnWords) {
    answerKind(3);
    // Must come before openKind, since the list sends its request as it opens.
    setNetwork(0);
    openKind("1");
    EXPECT_TRUE(sent(kKindPath).empty());
    const auto told = overlayTexts();
    EXPECT_NE(std::find(told.begin(), told.end(), "無可用的網絡連結！"), told.end());
    EXPECT_EQ(std::find(told.begin(), told.end(), "網絡不給力"), told.end());
    EXPECT_NE(driver().screen().find("暫無幫扶信息"), std::string::npos);
}

TEST_F(SuccourScreensTest, APullDuringALoadMoreIsNotOverwrittenByTheOlderPage) {
    answerKind(25);
    auto list = openKind("3");
    Json late = {{"succourApplyList", Json::array({aid(91, "3"), aid(92, "3")})}, {"total", 25}};
    // Used up by the next request alone, the load of page 2; the pull after it gets the ordinary
    // answer from answerKind.
    server().answerOnce("POST", "/vlhb/" + kKindPath, 200, late, Seconds(0.3));
    ASSERT_TRUE(driver().loadMore(list->tableView()).ok);
    // Waits until the page 2 request is out but not yet answered. Pulling earlier could let the
    // pull take the delayed answer. The 60 seconds are an upper limit, not a pause.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return sent(kKindPath).size() == 2; }, Seconds(60)));
    ASSERT_TRUE(driver().pull(list->tableView()).ok);
    settle();
    ASSERT_EQ(sent(kKindPath).size(), 3u);
    // Were the late page added, there would be 12 rows; were it to replace the list, there would
    // be 2, starting with id 91.
    EXPECT_EQ(list->list().count(), 10u);
    EXPECT_EQ(list->list().rows().front().record.succourApplyId, 1);
}

}  // namespace
}  // namespace hv::test
