/*
 * Drives the personal page inside a navigation stack against canned server answers and checks what
 * the user would see: the header, the badges, the login prompt and the lists that tiles and rows
 * open. A test sets the login and the answers first, then open() builds the page from its
 * storyboard and shows it, and settle() lets pending replies land before anything is read. What
 * the page asked is read back from the recorded requests. A gated entry takes two steps: the tap
 * writes entryPoint and opens the login, and finishLogin() resumes from that code.
 */
#include "frame/mine/MineWelcomeTableViewController.h"

#include "core/AppDelegate.h"
#include "account/LoginViewController.h"
#include "frame/mine/MyFavoritesTableViewController.h"
#include "core/records/User.h"
#include "platform/core/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarItem.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {
namespace {

// The same path sets a reply through answer() and finds the requests through sent(), so both sides
// share one constant.
const char* kUnread = "au/personalsetupservice_queryUnreadedTypeMessageCount.action";
const char* kLogout = "au/logout.action";

// The page is not built in SetUp(), because a test has to choose its login and answers before the
// page first asks for anything.
class MinePageTest : public AppFixture {
protected:
    // Stand-ins for the lists of parts not built here, so that what opens can be seen.
    void SetUp() override {
        // A later registration for the same identifier replaces this one;
        // TilesHandTheirStateToTheListsTheyOpen relies on that to record creation values.
        for (const char* id : {"myOrders", "myTreasure", "myLeaveMsg"})
            Storyboard::registerController("Mine", id, [] { return std::make_shared<ViewController>(); });
        // An empty count object means no badge at all, so tests that do not care about counts
        // start clean.
        answer(kUnread, Json{{"typeMessageCount", Json::object()}});
        // The logout is a GET, so the method is named here; the other answers use the default of
        // answer().
        answer(kLogout, Json{{"success", true}}, 200, "GET");
        answer("au/personalsetupservice_queryUserFavoriteByEmpNo.action", Json::object());
    }

    // A failed ASSERT returns from this helper alone, not from the test, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. Calling it again builds a fresh page and replaces the earlier page
    // and window, which the looped tests use.
    void open() {
        page = std::dynamic_pointer_cast<MineWelcomeTableViewController>(
            Storyboard::storyboardWithName("Mine")->instantiateViewControllerWithIdentifier("mineWelcome"));
        ASSERT_TRUE(page);
        window = show(page);
        settle();
    }
    // Dereferences page, so it may be called only after open() has succeeded.
    NavigationController& nav() { return *page->navigationController(); }
    ViewController* top() { return nav().topViewController().get(); }
    // The page has two strips: cv() holds the order tiles and cv2() the draw tiles. Settling here
    // lets the push finish, so top() can be read right after.
    void tapTile(bool drawStrip, std::size_t item) {
        (drawStrip ? page->cv2() : page->cv())->tapItem({0, item});
        settle();
    }
    // A login as the login screen ends one: the session stored, then the resume.
    void finishLogin() {
        // The cast gives null unless the login screen is on top, so this also proves that the
        // gated tap opened it.
        auto login = std::dynamic_pointer_cast<LoginViewController>(nav().topViewController());
        ASSERT_TRUE(login);
        // The session must exist before backAndSkip(), which goes on to open the entry the user
        // had chosen.
        loginAs("A0001");
        page->backAndSkip(*login);
        settle();
    }

    // Empty until open() runs.
    std::shared_ptr<MineWelcomeTableViewController> page;
    std::shared_ptr<Window> window;
};

TEST_F(MinePageTest, LoggedOutShowsTheLoginPromptAndAsksNothing) {
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_FALSE(page->loginBtn()->isHidden());
    EXPECT_FALSE(page->msgLabel()->isHidden());
    EXPECT_EQ(page->msgLabel()->text(), "您还没有登录哟~");
    for (auto* v : {(View*)page->myVcard().get(), (View*)page->userLabel().get(), (View*)page->loginOutCell().get(),
                    (View*)page->msgCountLabel().get()})
        EXPECT_TRUE(v->isHidden());
    // Without a user there is nobody to count messages for, so the request must not even be sent.
    EXPECT_TRUE(sent(kUnread).empty());
    EXPECT_TRUE(page->isViewShow());

    // Both taps answer with a short overlay instead of opening a screen; the expected list also
    // fixes their order.
    page->myVcardClick();
    page->photoTapped();
    EXPECT_EQ(overlayTexts(), (std::vector<std::string>{"您還沒有登陸哦～", "請先登陸！"}));
}

TEST_F(MinePageTest, LoggedInShowsTheUserWithPlaceholderBySex) {
    struct Case { const char* sex; const char* place; };
    // Only "1" selects the man's picture; an empty sex falls to the same placeholder as "0".
    for (Case c : {Case{"1", "man.png"}, Case{"0", "woman.png"}, Case{"", "woman.png"}}) {
        SCOPED_TRACE(c.sex);
        // The stored user is replaced before open(), so the page built in this round shows this
        // round's record.
        loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"empSex", c.sex}, {"portraitPath", "p/1.jpg"}});
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_EQ(page->userLabel()->currentTitle(), "A0001-王小明");
        EXPECT_EQ(page->photoPlace(), c.place);
        EXPECT_EQ(page->headImageUrl(), AppDelegate::shared().baseUrlStr + "resources/download/p/1.jpg");
        EXPECT_TRUE(page->loginBtn()->isHidden());
        EXPECT_FALSE(page->loginOutCell()->isHidden());
        EXPECT_FALSE(page->myVcard()->isHidden());
    }
}

TEST_F(MinePageTest, WithoutAPortraitTheStandInShowsAndNothingIsAsked) {
    loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"empSex", "1"}, {"portraitPath", ""}});
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(page->headImageUrl(), "");
    // Joining an empty portrait path to the download address would ask for the bare folder, so no
    // request may have gone there.
    for (const auto& r : server().requests()) EXPECT_NE(r.path, "/vlhb/resources/download") << r.path;
}

TEST_F(MinePageTest, UnreadCountsSetTabBadgeIconBadgeAndLabel) {
    struct Case { const char* counts; std::optional<std::string> badge; int icon; };
    // A1 is kept out of the number. With A 2, C 1 and A1 3 the sum is 2 + 1 = 3, not 6. When the
    // rest add up to 0 but A1 is 3, the badge becomes "!" and the icon stays at 0, since an icon
    // badge can hold only a number.
    const Case cases[] = {
        {R"({"A": 0, "A1": 3})", "!", 0},
        {R"({"A": 2, "C": 1, "A1": 3})", "3", 3},
        {R"({"E": 1})", "1", 1},  // a single message counts
        {R"({})", std::nullopt, 0},
    };
    loginAs("A0001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts);
        // A leftover 7 shows that the page really writes the icon badge, also when the new value
        // is 0.
        Application::shared().setApplicationIconBadgeNumber(7);
        answer(kUnread, Json{{"typeMessageCount", Json::parse(c.counts)}});
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_EQ(sent(kUnread).back().header("token"), "test-token");
        EXPECT_EQ(nav().tabBarItem().badgeValue(), c.badge);
        EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), c.icon);
        // The label follows the tab badge: hidden exactly when there is no badge, and then with
        // empty text.
        EXPECT_EQ(page->msgCountLabel()->isHidden(), !c.badge);
        EXPECT_EQ(page->msgCountLabel()->text(), c.badge.value_or(""));
    }
}

// The server ends the session as the page asks its counts again: the page shows nobody's
// counts and offers the login.
TEST_F(MinePageTest, ASessionEndedByTheServerTakesItsCountsAlong) {
    loginAs("A0001");
    answer(kUnread, Json{{"typeMessageCount", {{"A", 8}}}});
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_NE(driver().screen().find("消息中心 · 8"), std::string::npos) << driver().screen();
    // Leaving the page and coming back is what makes it ask for its counts a second time.
    ASSERT_TRUE(driver().tap("我的收藏").ok);
    settle();
    // The refusal is set after the first count is on screen, so it meets the second query and not
    // the first.
    answer(kUnread, Json{{"errormessage", "登錄已過期，請重新登錄！"}}, 550);
    ASSERT_TRUE(driver().goBack().ok);
    driver().wait(1);
    settle();
    const std::string shown = driver().screen();
    EXPECT_EQ(shown.find("消息中心 · 8"), std::string::npos) << shown;
    EXPECT_NE(shown.find("點擊登陸"), std::string::npos) << shown;
    EXPECT_EQ(nav().tabBarItem().badgeValue(), std::nullopt);
}

TEST_F(MinePageTest, PushedCountUpdatesTheLabelOnlyWhileShown) {
    loginAs("A0001");
    answer(kUnread, Json{{"typeMessageCount", Json{{"A", 5}}}});
    ASSERT_NO_FATAL_FAILURE(open());
    // Posts the notification that carries a new unread number, without any request to the server.
    auto post = [](int n) { NotificationCenter::defaultCenter().post("autoMsgNotiKey", {}, Json{{"unReadedMsgNum", n}}); };
    post(0);
    EXPECT_EQ(page->msgCountLabel()->text(), "5");  // keeps its count
    post(4);
    EXPECT_EQ(page->msgCountLabel()->text(), "4");
    post(1);
    EXPECT_EQ(page->msgCountLabel()->text(), "1");  // a single message counts

    // With the label emptied, the same push of 0 now gives "!" where it left the "5" alone before:
    // zero replaces nothing but an empty label.
    page->msgCountLabel()->setText("");
    post(0);
    EXPECT_EQ(page->msgCountLabel()->text(), "!");

    // After disappearing the page must ignore pushes, so the 9 does not reach the label.
    page->viewDidDisappear(false);
    post(9);
    EXPECT_EQ(page->msgCountLabel()->text(), "!");
}

TEST_F(MinePageTest, LogoutEndsTheSessionEvenWhenTheServerFails) {
    // The local session has to end whether the server agrees or not; a 500 must not leave the user
    // logged in.
    for (int status : {200, 500}) {
        SCOPED_TRACE(status);
        loginAs("A0001");
        // Cleared first, so that finding it true below can only come from this round's logout.
        AppDelegate::shared().needReLoadAnnounceMenu = false;
        answer(kLogout, Json{{"errormessage", "x"}}, status, "GET");
        answer(kUnread, Json{{"typeMessageCount", Json{{"A", 8}}}});
        ASSERT_NO_FATAL_FAILURE(open());
        // Proves that a count was there to be removed; otherwise the hidden label below would
        // prove nothing.
        ASSERT_EQ(page->msgCountLabel()->text(), "8");
        page->loginOutBtn()->tap();
        settle();
        // The unread count left with its user, from the row and the tab.
        EXPECT_TRUE(page->msgCountLabel()->isHidden());
        EXPECT_EQ(driver().screen().find("· 8"), std::string::npos) << driver().screen();
        EXPECT_FALSE(nav().tabBarItem().badgeValue());
        EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 0);
        ASSERT_FALSE(sent(kLogout).empty());
        // The request carries the token of the session it ends, so it has to be built before the
        // local session is cleared.
        EXPECT_EQ(sent(kLogout).back().header("token"), "test-token");
        EXPECT_FALSE(AppDelegate::shared().isLogined());
        EXPECT_FALSE(User::stored());
        EXPECT_FALSE(UserDefaults::standard().stringForKey("inNetToken"));
        EXPECT_TRUE(AppDelegate::shared().needReLoadAnnounceMenu);
        // The login button is checked for the accepted logout alone; the session checks above hold
        // for both statuses.
        if (status == 200) {
            EXPECT_FALSE(page->loginBtn()->isHidden());  // header refreshed at once
        }
    }
}

TEST_F(MinePageTest, LogoutWithoutNetworkChangesNothing) {
    loginAs("A0001");
    ASSERT_NO_FATAL_FAILURE(open());
    // The network goes away after open(), so the page has loaded normally and only the logout
    // meets the outage.
    setNetwork(0);
    page->loginOut();
    settle();
    EXPECT_TRUE(sent(kLogout).empty());
    EXPECT_TRUE(AppDelegate::shared().isLogined());
    EXPECT_EQ(overlayTexts(), (std::vector<std::string>{"網絡不給力"}));
}

TEST_F(MinePageTest, GatedTileOpensLoginThenTheChosenList) {
    ASSERT_NO_FATAL_FAILURE(open());
    tapTile(false, 1);  // "待消費"
    // The code remembers the tile across the login: the first order tile writes "MO1", this second
    // one "MO2".
    EXPECT_EQ(page->entryPoint(), "MO2");
    EXPECT_EQ(top(), page->loginViewCon().get());
    ASSERT_NO_FATAL_FAILURE(finishLogin());
    EXPECT_EQ(top()->navigationItem().title(), "待使用");
    // The page and the list make 2; a login screen left between them would make 3 and show up
    // again on going back.
    EXPECT_EQ(nav().viewControllers().size(), 2u);  // the login screen is gone

    nav().popToRootViewControllerAnimated(false);
    tapTile(true, 1);  // logged in: straight to the draw list
    EXPECT_NE(top(), page.get());
    EXPECT_EQ(page->entryPoint(), "MO2");  // only gated entries write a code
}

TEST_F(MinePageTest, GatedRowsResumeTheirOwnEntry) {
    ASSERT_NO_FATAL_FAILURE(open());
    // Going back without logging in leaves the old code in place, so the next gated entry must
    // overwrite it or the login would resume the order list.
    tapTile(false, 0);  // leaves "MO1" behind
    nav().popToRootViewControllerAnimated(false);

    page->tableView()->tapRow({2, 0});  // my leave messages
    EXPECT_EQ(page->entryPoint(), "LM");
    ASSERT_NO_FATAL_FAILURE(finishLogin());
    EXPECT_EQ(top()->title(), "我的留言");  // not the order list of the earlier entry

    nav().popToRootViewControllerAnimated(false);
    // finishLogin() above left a session; without ending it the favourites would open directly and
    // no code would be written.
    AppDelegate::shared().logOutLocally();
    page->tableView()->tapRow({1, 0});  // favourites
    EXPECT_EQ(page->entryPoint(), "F");
    ASSERT_NO_FATAL_FAILURE(finishLogin());
    EXPECT_TRUE(dynamic_cast<MyFavoritesTableViewController*>(top()));
}

TEST_F(MinePageTest, TilesHandTheirStateToTheListsTheyOpen) {
    // Stand-ins that keep what they were created with.
    std::vector<std::pair<std::string, Json>> made;
    // The recorder is captured by reference so that creations reach the test, and id by value
    // because the loop variable changes with each turn.
    for (const char* id : {"myOrders", "myTreasure"})
        Storyboard::registerController("Mine", id, Storyboard::ValuesFactory([&made, id](const Json& values) {
                                           made.emplace_back(id, values);
                                           return std::make_shared<ViewController>();
                                       }));
    loginAs("A0001");
    ASSERT_NO_FATAL_FAILURE(open());
    struct Case {
        bool drawStrip;
        std::size_t item;
        const char* identifier;
        Json values;
        const char* title;  // the order list's title; draws keep theirs
    };
    // The tag is not the tile's position plus one: the fourth order tile sends "5". The draw tiles
    // send "2" and "3" under another key, stateTag.
    const Case cases[] = {
        {false, 0, "myOrders", Json{{"tag", "1"}}, "待付款"},
        {false, 1, "myOrders", Json{{"tag", "2"}}, "待使用"},
        {false, 2, "myOrders", Json{{"tag", "3"}}, "待評價"},
        {false, 3, "myOrders", Json{{"tag", "5"}}, "退款"},
        {true, 0, "myTreasure", Json{{"stateTag", "2"}}, ""},
        {true, 1, "myTreasure", Json{{"stateTag", "3"}}, ""},
    };
    for (const Case& c : cases) {
        // Emptied per tile, so a size of 1 means this tap created exactly one list.
        made.clear();
        tapTile(c.drawStrip, c.item);
        ASSERT_EQ(made.size(), 1u) << c.identifier << " " << c.item;
        EXPECT_EQ(made[0].first, c.identifier);
        // Compares the whole object, so a missing value fails and so does an extra one.
        EXPECT_EQ(made[0].second, c.values);
        EXPECT_NE(top(), page.get());
        EXPECT_EQ(top()->navigationItem().title(), c.title);
        nav().popToRootViewControllerAnimated(false);
    }
}

}  // namespace
}  // namespace hv::test
