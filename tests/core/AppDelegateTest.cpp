#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/AppServices.h"
#include "core/MixUtil.h"
#include "core/records/HtmlDoc.h"
#include "core/records/User.h"
#include "platform/core/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"

using namespace hv;

namespace {

// The join date carries a time of day on purpose: the stored user is expected to keep just the
// day, 2015-03-02.
const Json kUserAnswer = {{"loginUserInfo",
                           {{"userNo", "A1001"}, {"userName", "陳小明"}, {"joinUnionDate", "2015-03-02T08:30:00"}}},
                          {"ownToTestDept", "1"}};

struct AppDelegateTest : test::AppFixture {
    AppDelegate& app() { return AppDelegate::shared(); }
    // Null while the root is not a tab bar controller, as on the wait screen, so the result also
    // tells whether the frame is up.
    std::shared_ptr<TabBarController> tabs() {
        return std::dynamic_pointer_cast<TabBarController>(app().window->rootViewController());
    }
    // Writes both halves of a session. The user number "OLD" differs from the A1001 of the
    // server's answer, so a restored user can't be mistaken for the one stored here.
    void storeSession(const std::string& token) {
        UserDefaults::standard().setString("inNetToken", token);
        User stored;
        stored.userNo = "OLD";
        stored.store();
    }
    // Needs the token and the user together; if either is gone, this reads as no session.
    bool sessionStored() {
        return UserDefaults::standard().stringForKey("inNetToken").has_value() && User::stored().has_value();
    }
};

TEST_F(AppDelegateTest, LaunchShowsTheWaitScreenThenTheFourTabsAfterThreeSeconds) {
    app().baseUrlStr.clear();  // the launch itself sets the addresses
    app().baseDownLoadPathStr.clear();
    launch();
    auto wait = app().window->rootViewController();
    ASSERT_TRUE(wait);
    EXPECT_NE(driver().screen().find("For iOS V" + AppDelegate::shortVersion()), std::string::npos);
    EXPECT_EQ(app().baseUrlStr, server().baseUrl() + "vlhb/");
    EXPECT_EQ(app().baseUrlStrKvtImg, server().baseUrl() + "kvt/");
    // Records made from the server's answers give full addresses in the running app.
    HtmlDoc doc;
    // A relative path, as the server sends it; the full address puts the base address and
    // vlhb/resources/download/ before it.
    doc.smallImgUrl = "upload/news/small/a.jpg";
    EXPECT_EQ(doc.fullSmallImgUrl(), server().baseUrl() + "vlhb/resources/download/upload/news/small/a.jpg");
    EXPECT_EQ(app().currentTokenKey, "inNetToken");
    EXPECT_EQ(app().netWorkStatus, 2);
    EXPECT_TRUE(app().gesturePwdOpen);
    EXPECT_FALSE(app().isLogined());
    for (auto sub : {"coverImg", "courseware", "coursewareAttachment", "indexImg"})
        EXPECT_TRUE(std::filesystem::is_directory(app().cacheCloudDirectory + "/" + sub)) << sub;

    // 2.9 s must leave the same wait controller in place and the next 0.1 s completes the three
    // seconds, so the test pins the moment of the switch from both sides.
    clock().advance(Seconds(2.9));
    EXPECT_EQ(app().window->rootViewController(), wait);
    clock().advance(Seconds(0.1));
    auto tab = tabs();
    ASSERT_TRUE(tab);
    std::vector<std::string> titles;
    for (auto& vc : tab->viewControllers()) titles.push_back(vc->tabBarItem().title());
    EXPECT_EQ(titles, (std::vector<std::string>{"首頁", "公告", "優惠", "我的"}));
    EXPECT_EQ(tab->viewControllers()[3]->tabBarItem().imageName(), "mine2.png");
    // No token stored: no session check.
    settle();
    // Requests for the user are allowed here, but none may carry a token; a missing header and an
    // empty one count alike.
    for (auto& req : sent("au/queryUser.action")) EXPECT_EQ(req.header("token").value_or(""), "");
    EXPECT_FALSE(app().isLogined());
}

// The whole way of a good check: the stored token goes out as a header, the answer fills the
// delegate's fields, and the stored user is replaced by the one the server named.
TEST_F(AppDelegateTest, StoredTokenIsCheckedAndTheSessionRestored) {
    storeSession("tok-1");
    answer("au/queryUser.action", kUserAnswer);
    buildFrame();
    auto req = sent("au/queryUser.action");  // the home page asks for the user too
    ASSERT_GE(req.size(), 1u);
    EXPECT_EQ(req[0].header("token"), "tok-1");
    EXPECT_EQ(req[0].header("x-requested-with"), "XMLHttpRequest");
    EXPECT_TRUE(app().isLogined());
    EXPECT_EQ(app().userNo, "A1001");
    EXPECT_EQ(app().ownToTestDept, "1");
    auto user = User::stored();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userName, "陳小明");
    EXPECT_EQ(user->joinUnionDate, "2015-03-02");
    auto shown = overlayTexts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "登陸驗證成功！"), shown.end());
}

// A 550, or a JSON answer with no user in it, removes the stored session. A 500, an HTML page sent
// with status 200 and a dropped connection say nothing about the session, so it stays for a later
// check. In none of the cases does the delegate count as logged in.
TEST_F(AppDelegateTest, TokenCheckEndsTheSessionOnlyWhenTheServerSaysItIsOver) {
    struct Case {
        const char* name;
        int status;  // 0: the connection is dropped
        const char* body;
        const char* contentType;
        bool sessionKept;
    };
    const Case cases[] = {
        {"550", 550, R"({"errormessage": "登錄已過期"})", "application/json", false},
        {"answer without the user", 200, R"({"ownToTestDept": "1"})", "application/json", false},
        {"server error", 500, R"({"errormessage": "x"})", "application/json", true},
        {"a portal's page", 200, "<html><body>Sign in to the guest network</body></html>", "text/html", true},
        {"no answer", 0, "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored anew on each pass, since the cases that end the session delete it.
        storeSession("tok-2");
        if (c.status) server().answer("POST", "/vlhb/au/queryUser.action", c.status, c.body, c.contentType);
        else server().closeConnection("POST", "/vlhb/au/queryUser.action");
        // Called directly, without a launch, so the check alone decides the outcome.
        app().login();
        settle();
        EXPECT_FALSE(app().isLogined());
        EXPECT_FALSE(app().userNo.has_value());
        EXPECT_EQ(sessionStored(), c.sessionKept);
        auto shown = overlayTexts();
        // The bare status text must not reach the user, nor may the success message appear after a
        // failed check.
        EXPECT_EQ(std::find(shown.begin(), shown.end(), "HTTP status 550"), shown.end());
        EXPECT_EQ(std::find(shown.begin(), shown.end(), "登陸驗證成功！"), shown.end());
        // Takes this case's overlays down so the next pass reads only its own texts.
        MixUtil::hideHud();
    }
}

// Being offline must not cost the user the session: it stays stored, and the change from 0 to 2
// starts the check that could not be made at launch.
TEST_F(AppDelegateTest, OfflineLaunchChecksTheSessionOnceTheNetworkComesUp) {
    storeSession("tok-3");
    answer("au/queryUser.action", kUserAnswer);
    setNetwork(0);
    buildFrame();
    EXPECT_FALSE(app().isLogined());
    EXPECT_TRUE(sessionStored());
    setNetwork(2);
    settle();
    EXPECT_TRUE(app().isLogined());
    // Taken as a baseline instead of expecting exactly one, because other screens may ask for the
    // user too. The second drop and return of the network must not add to it.
    auto checks = sent("au/queryUser.action").size();
    EXPECT_GE(checks, 1u);
    setNetwork(0);
    setNetwork(2);
    settle();
    EXPECT_EQ(sent("au/queryUser.action").size(), checks);  // once only
}

// The badge sums the counted types: A gives 2 and G, sent as the text "1", gives 1, so "3". The 5
// of type Z is left out.
TEST_F(AppDelegateTest, MineBadgeComesTwoSecondsAfterTheFrameAppears) {
    storeSession("tok-4");
    answer("au/queryUser.action", kUserAnswer);
    answer("au/personalsetupservice_queryUnreadedTypeMessageCount.action",
           {{"typeMessageCount", {{"A", 2}, {"Z", 5}, {"G", "1"}}}});
    buildFrame();
    auto mine = tabs()->viewControllers()[3];
    EXPECT_FALSE(mine->tabBarItem().badgeValue());
    clock().advance(Seconds(2.0));
    settle();
    EXPECT_EQ(mine->tabBarItem().badgeValue(), std::optional<std::string>("3"));
}

TEST_F(AppDelegateTest, PushBadgesTheMineTabAndPostsTheUnreadCount) {
    buildFrame();
    tabs()->setSelectedIndex(2);  // the home page, which badges on its own, is off screen
    auto mine = tabs()->viewControllers()[3];
    // Two different markers: -1 stays if nothing was posted, while -2 would mean a post without
    // the count.
    long long posted = -1;
    auto observer = NotificationCenter::defaultCenter().addObserver("autoMsgNotiKey", [&](const Notification& n) {
        posted = n.userInfo.value("unReadedMsgNum", -2LL);
    });
    // Completion is checked as soon as the call returns, with no turn of the run loop between, so
    // the delegate has to report back within the call.
    auto push = [&](int badge) {
        bool completed = false;
        Application::shared().receiveRemoteNotification({{"aps", {{"badge", badge}}}},
                                                        [&](BackgroundFetchResult) { completed = true; });
        EXPECT_TRUE(completed);
    };
    // A push without a number can only say that something is new, hence the mark. Once a number
    // shows, as after the 5 below, another zero leaves it alone.
    push(0);
    EXPECT_EQ(mine->tabBarItem().badgeValue(), std::optional<std::string>("!"));
    push(1);
    EXPECT_EQ(mine->tabBarItem().badgeValue(), std::optional<std::string>("1"));  // a single message counts
    EXPECT_EQ(posted, 1);
    push(5);
    EXPECT_EQ(mine->tabBarItem().badgeValue(), std::optional<std::string>("5"));
    EXPECT_EQ(posted, 5);
    push(0);
    EXPECT_EQ(mine->tabBarItem().badgeValue(), std::optional<std::string>("5"));
    // Tab 2 was selected at the start, so it is the pushes that brought the Mine tab forward.
    EXPECT_EQ(tabs()->selectedIndex(), 3u);

    // The badges follow the session out.
    Application::shared().setApplicationIconBadgeNumber(5);
    app().logOutLocally();
    EXPECT_FALSE(mine->tabBarItem().badgeValue().has_value());
    EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 0);
    NotificationCenter::defaultCenter().removeObserver(observer);  // it holds this test's locals
}

// During the wait screen there is no tab to badge, so no count is posted, yet the system's
// completion handler must still be called.
TEST_F(AppDelegateTest, PushBeforeTheFrameChangesNothing) {
    launch();
    int posts = 0;
    auto observer = NotificationCenter::defaultCenter().addObserver("autoMsgNotiKey", [&](const Notification&) { ++posts; });
    bool completed = false;
    Application::shared().receiveRemoteNotification({{"aps", {{"badge", 3}}}},
                                                    [&](BackgroundFetchResult) { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(posts, 0);
    NotificationCenter::defaultCenter().removeObserver(observer);
}

// The token arrives before any user is known, so its report has to wait until the check supplies
// the user number. Exactly one report is expected, carrying both.
TEST_F(AppDelegateTest, DeviceTokenIsReportedWithTheUserAfterTheCheck) {
    storeSession("tok-5");
    answer("au/queryUser.action", kUserAnswer);
    answer("nau/welcomeService_updateUserDeviceWithUserNo.action", Json::object(), 200, "GET");
    launch();
    // Five bytes become ten hex digits with a space after each four bytes: 0a1b2c3d, then 4e.
    Application::shared().deliverDeviceToken({0x0a, 0x1b, 0x2c, 0x3d, 0x4e});
    EXPECT_EQ(app().deviceToken, "0a1b2c3d 4e");
    clock().advance(Seconds(3.0));
    settle();
    auto req = sent("nau/welcomeService_updateUserDeviceWithUserNo.action");
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0].query.at("deviceToken"), "0a1b2c3d 4e");
    EXPECT_EQ(req[0].query.at("userNo"), "A1001");
}

// With one download always reported as running, only the time limit can end the wait, here cut to
// 0.2 s. The downloads must have been told to pause exactly once.
TEST_F(AppDelegateTest, GoingToTheBackgroundWaitsForDownloadsButNotForever) {
    launch();
    int paused = 0;
    AppServices::shared().pauseAllDownloads = [&] { ++paused; };
    AppServices::shared().currentDownloadTaskNum = [] { return 1; };  // never settles
    AppDelegate::backgroundWaitSeconds = 0.2;
    Application::shared().enterBackground();  // returns: the wait is bounded
    EXPECT_EQ(paused, 1);
}

}  // namespace
