/*
 * Runs the home page inside the whole tab frame, against canned server answers and a simulated
 * clock, and judges it by the screen on top, the alerts and overlays, and the requests sent. An
 * entry code passes gates such as login, department, agreement and gesture lock before its screen
 * is pushed; when a login comes in between, the page keeps the code and takes it up again
 * afterwards. The agreement comes from the user query, so tests set that answer and settle before
 * they open a code. Other tests cover the lists, carousel, unread badge, category menu and strip.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/AppDelegate.h"
#include "core/AppServices.h"
#include "frame/home/UnionTickerView.h"
#include "frame/home/HomeEntry.h"
#include "frame/home/HomeMenuFile.h"
#include "account/LoginViewController.h"
#include "account/lock/GestureLockPassword.h"
#include "account/lock/GestureLockView.h"
#include "account/lock/GestureLockViewController.h"
#include "ui/controls/UnreadDotButton.h"
#include "frame/home/WelcomeTableViewController.h"
#include "frame/home/ServiceCategoryStrip.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/ScreenElement.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/support/RawHttpRecorder.h"

using namespace hv;

namespace {

Json news(int count, const std::string& prefix = "新聞") {
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back({{"htmlDocId", i}, {"htmlTitle", prefix + std::to_string(i)}, {"createDate", "2016-06-01T09:00:00"}});
    return list;
}

// The home tab of the running frame, with every feature screen it can open stood in
// by a plain screen registered under its storyboard name and identifier, and the
// gesture lock recorded instead of shown.
struct WelcomeTest : test::AppFixture {
    std::vector<int> lockModes;
    decltype(AppServices::shared().makeLockViewController) realLock;

    // The answers are set before buildFrame, so that a request made while the frame comes up
    // already finds them.
    void SetUp() override {
        answer("nau/announcement_queryGongNewestAnnounce.action", news(3));
        answer("nau/welcomeService_queryAllAdvert.action", Json{{"result", Json::array()}});
        answer("nau/announcement_queryCategoryAnnounce.action", Json::array());
        answer("au/queryUser.action", Json{{"loginUserInfo", {{"userNo", "A1001"}}}});
        answer("au/personalsetupservice_queryUnreadedTypeMessageCount.action", Json{{"typeMessageCount", {{"A", 2}}}});
        auto stand = [](const std::string& sb, const std::string& id) {
            Storyboard::registerController(sb, id, [] { return std::make_shared<ViewController>(); });
        };
        for (const auto& entry : HomeEntry::all())
            if (*entry.storyboard) stand(entry.storyboard, entry.identifier);
        stand("Service", "needToKnowVC");
        stand("Mine", "myMessage");
        // The factory is shared by the whole process, so the real one is kept for the test that
        // draws an actual pattern; elsewhere the replacement stores the mode and hands back a
        // plain screen.
        realLock = AppServices::shared().makeLockViewController;
        AppServices::shared().makeLockViewController = [this](int mode, std::shared_ptr<void>) {
            lockModes.push_back(mode);
            return std::make_shared<ViewController>();
        };
        buildFrame();
        AppDelegate::shared().gesturePwdOpen = false;  // the launch turns it on
    }

    std::shared_ptr<TabBarController> tabs() {
        return std::dynamic_pointer_cast<TabBarController>(AppDelegate::shared().window->rootViewController());
    }
    std::shared_ptr<NavigationController> nav() {
        return std::dynamic_pointer_cast<NavigationController>(tabs()->viewControllers()[0]);
    }
    // The page is the bottom of the tab's stack, so this finds it whatever has been pushed over
    // it.
    std::shared_ptr<WelcomeTableViewController> home() {
        return std::dynamic_pointer_cast<WelcomeTableViewController>(nav()->viewControllers().front());
    }
    // "storyboard/identifier" of the top screen, "Login" for the login screen, "" for the page itself.
    std::string top() {
        auto vc = nav()->topViewController();
        if (vc == home()) return "";
        if (std::dynamic_pointer_cast<LoginViewController>(vc)) return "Login";
        return (vc->storyboard() ? vc->storyboard()->name() : std::string("?")) + "/" + vc->storyboardIdentifier();
    }
    // Whether a person sees the tab bar (its tabs are on the screen).
    bool tabsShown() {
        const auto& shown = driver().render().elements;
        return std::any_of(shown.begin(), shown.end(), [](const ScreenElement& e) { return e.kind == ScreenElement::Kind::Tab; });
    }
    std::string alertTitle() {
        auto alerts = AlertView::visibleAlerts();
        return alerts.empty() ? "" : alerts.back()->title();
    }
    void signIn(const Json& fields = Json::object(), const std::string& dept = "1") {
        // The department flag is a string kept on the app delegate, apart from the user fields;
        // the default "1" is the value that passes the department gate.
        loginAs("A1001", "token", fields);
        AppDelegate::shared().ownToTestDept = dept;
    }
    // Logs in as the login screen would have done, then lets it hand back.
    void completeLogin(const Json& fields = Json::object(), const std::string& dept = "1") {
        signIn(fields, dept);
        auto login = std::dynamic_pointer_cast<LoginViewController>(nav()->topViewController());
        // A fatal assertion leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE; otherwise the test would run on with no login handed back.
        ASSERT_TRUE(login);
        home()->backAndSkip(*login);
        RunLoop::main().runUntilIdle();
    }
};

TEST_F(WelcomeTest, EntryCodesOpenTheirScreensBehindTheirGates) {
    struct Case {
        const char* code;
        bool loggedIn;
        const char* dept;
        Json user;
        bool gesture;
        std::string opens;      // top screen afterwards
        std::string alert;      // alert shown
        std::string message;    // overlay shown
        int lockMode;           // -1: no lock
        std::string entryPoint;
    };
    // Many cases differ in one input. LE stops at an alert with department 0 and opens with 1. F
    // opens needToKnowVC without the agreement and SalaryDetails with it; with the gesture lock on
    // it asks for mode 1 and pushes nothing. CA opens even at department 0, while QL, WX, RC and
    // WV open with nobody logged in, although QL and WX still record their code.
    const Json agreed{{"isAgreeEsalary", "Y"}};
    const std::vector<Case> cases{
        {"O", true, "1", {}, false, "Service/Overtime", "", "", -1, ""},
        {"O", false, "1", {}, false, "Login", "", "", -1, "O"},
        {"A", true, "1", {}, false, "Direct/AttendenceNewViewController", "", "", -1, ""},
        {"LE", true, "0", {}, false, "", "暫未推廣至貴部門", "", -1, ""},
        {"LE", true, "1", {}, false, "Service/allHandle", "", "", -1, ""},
        {"SK", true, "0", {}, false, "", "暫未推廣至貴部門", "", -1, ""},
        {"GA", true, "0", {}, false, "", "暫未推廣至貴部門", "", -1, ""},
        {"SW", true, "0", {}, false, "", "暫未推廣至貴部門", "", -1, ""},
        {"CA", true, "0", {}, false, "Service/certificateApplyTVC", "", "", -1, ""},
        {"DA", true, "1", {{"isMarried", "1"}}, false, "", "", "已婚人員勿入！", -1, ""},
        {"DA", true, "1", {{"isMarried", "0"}}, false, "Meeting/meetingRankingTVC", "", "", -1, ""},
        {"F", true, "1", {}, false, "Service/needToKnowVC", "", "", -1, ""},
        {"F", true, "1", agreed, false, "Service/SalaryDetails", "", "", -1, ""},
        {"F", true, "1", agreed, true, "", "", "", 1, ""},
        {"F", false, "1", {}, true, "Login", "", "", -1, "F"},
        {"SP", true, "1", {}, false, "Service/salaryReSeaTVC", "", "", -1, ""},
        {"SP", true, "1", {}, true, "", "", "", 1, ""},
        {"CL", true, "1", {}, false, "CloudStudy/mainViewController", "", "", -1, ""},
        {"QL", false, "1", {}, false, "Service/questionnaireLVC", "", "", -1, "QL"},
        {"WX", false, "1", {}, false, "Service/ContributeScrollVC", "", "", -1, "WX"},
        {"RC", false, "1", {}, false, "Service/Road", "", "", -1, ""},
        {"WV", false, "1", {}, false, "Welcome/weatherVC", "", "", -1, ""},
        {"DH", true, "1", {}, false, "Party/diffHelpingVC", "", "", -1, ""},
        {"PY", false, "1", {}, false, "", "此模塊正在開發中", "", -1, ""},
        {"UN", true, "1", {}, false, "", "此模塊正在開發中", "", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.loggedIn ? " logged in" : " logged out"));
        AlertView::dismissAllForTesting();
        nav()->popToRootViewControllerAnimated(false);
        AppDelegate::shared().logOutLocally();
        if (c.loggedIn) {
            signIn(c.user, c.dept);
            settle();  // the page's user query sets the agreement flag
        }
        // A user given as {} is a null Json, not an object, so the answer falls back to an empty
        // object in which the agreement and marriage fields are absent.
        server().answer("POST", "/vlhb/au/queryUser.action", 200,
                        Json{{"loginUserInfo", c.user.is_object() ? c.user : Json::object()}}.dump());
        home()->viewWillAppear(false);
        settle();
        // Set after the page has settled and followed by the clear, so the modes compared below
        // come from this one openEntryCode call.
        AppDelegate::shared().gesturePwdOpen = c.gesture;
        lockModes.clear();

        // stoi needs a number here: texts such as "LE" or "" would throw, and are tried in the
        // tests that go through the stored flag instead.
        home()->openEntryCode(c.code, std::stoi(c.dept));
        RunLoop::main().runUntilIdle();

        EXPECT_EQ(top(), c.opens);
        EXPECT_EQ(alertTitle(), c.alert);
        if (!c.message.empty()) {
            auto texts = overlayTexts();
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end());
        }
        EXPECT_EQ(lockModes, c.lockMode < 0 ? std::vector<int>{} : std::vector<int>{c.lockMode});
        // An empty entryPoint means unchecked, not empty: the code of an earlier case is not
        // cleared, so after the first logged-out O the page can still hold "O".
        if (!c.entryPoint.empty()) EXPECT_EQ(home()->entryPoint(), c.entryPoint);
        // A gate that refuses gives the tab bar back.
        if (c.opens.empty() && c.lockMode < 0) EXPECT_FALSE(tabs()->tabBar().isHidden());
    }
}

TEST_F(WelcomeTest, UnknownCodesAndUnregisteredScreensLeaveThePageAsItWas) {
    home()->openEntryCode("ZZ", 1);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(top(), "");
    EXPECT_FALSE(tabs()->tabBar().isHidden());

    // Replaces the plain screen that SetUp registered for code RC with a factory that yields null,
    // so the code is known but there is no controller to push. The next SetUp registers the plain
    // one again.
    Storyboard::registerController("Service", "Road", [] { return nullptr; });
    home()->openEntryCode("RC", 1);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(top(), "");
    EXPECT_FALSE(tabs()->tabBar().isHidden());
}

TEST_F(WelcomeTest, FeatureScreensAreKeptButThePayslipIsMadeAnew) {
    signIn({{"isAgreeEsalary", "Y"}});
    // The answer stands before the page asks, so the user query cannot race it.
    answer("au/queryUser.action", Json{{"loginUserInfo", {{"userNo", "A1001"}, {"isAgreeEsalary", "Y"}}}});
    home()->viewWillAppear(false);
    settle();
    home()->openEntryCode("O", 1);
    auto first = nav()->topViewController();
    nav()->popToRootViewControllerAnimated(false);
    home()->openEntryCode("O", 1);
    EXPECT_EQ(nav()->topViewController(), first);

    home()->openEntryCode("F", 1);
    // slip keeps the first payslip alive, so a new one cannot be allocated at the same address and
    // the inequality below is a real test.
    auto slip = nav()->topViewController();
    nav()->popToRootViewControllerAnimated(false);
    home()->openEntryCode("F", 1);
    EXPECT_NE(nav()->topViewController(), slip);
}

TEST_F(WelcomeTest, ResumeAfterLoginOpensWhatTheCodeAskedFor) {
    struct Case {
        const char* code;
        Json user;
        const char* dept;
        std::string opens;
        std::string alert;
        std::string message;
    };
    // The flags "LE" and "" hold no number and "2" is a number other than 1, so each is refused
    // just like "0". WH opens nothing and reports nothing.
    const std::vector<Case> cases{
        {"O", {}, "1", "Service/Overtime", "", ""},
        // The department flag is read as an integer: only 1 passes.
        {"LE", {}, "0", "", "暫未推廣至貴部門", ""},
        {"SK", {}, "LE", "", "暫未推廣至貴部門", ""},
        {"GA", {}, "", "", "暫未推廣至貴部門", ""},
        {"SW", {}, "2", "", "暫未推廣至貴部門", ""},
        {"LE", {}, "1", "Service/allHandle", "", ""},
        {"DA", {{"isMarried", "1"}}, "1", "", "", "已婚人員勿入！"},
        {"WH", {}, "1", "", "", ""},
        {"CL", {}, "1", "CloudStudy/mainViewController", "", ""},
        // The agreement is asked for after a login too.
        {"F", {}, "1", "Service/needToKnowVC", "", ""},
        {"F", {{"isAgreeEsalary", "Y"}}, "1", "Service/SalaryDetails", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        AlertView::dismissAllForTesting();
        nav()->popToRootViewControllerAnimated(false);
        AppDelegate::shared().logOutLocally();
        // The 1 passed here does not decide the outcome: LE with department "0" goes to the login
        // like the others and is refused afterwards, on the flag that completeLogin stores.
        home()->openEntryCode(c.code, 1);
        RunLoop::main().runUntilIdle();
        ASSERT_EQ(top(), "Login");
        ASSERT_NO_FATAL_FAILURE(completeLogin(c.user, c.dept));
        clock().advance(Seconds(0.35));  // the animated push completes
        EXPECT_EQ(top(), c.opens);
        EXPECT_EQ(alertTitle(), c.alert);
        if (!c.message.empty()) {
            auto texts = overlayTexts();
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end());
        }
        EXPECT_EQ(home()->entryPoint(), c.code);  // the code is not cleared after use
        // A screen opened over the page is shown without the tabs once the page has
        // gone; a gate that refused leaves the page with its tabs.
        EXPECT_EQ(tabsShown(), c.opens.empty()) << driver().screen();
    }
    // The last case left the payslip on top, so this pop starts without the tabs and checks that
    // they come back.
    nav()->popToRootViewControllerAnimated(false);
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(tabsShown()) << driver().screen();
}

TEST_F(WelcomeTest, MessageButtonAsksForALoginAndTheResumeOpensNothing) {
    // The code M is kept like the entry codes, yet the resume after the login opens nothing; the
    // second press, now logged in, goes straight to the message screen.
    home()->msgButtonClicked();
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(top(), "Login");
    EXPECT_EQ(home()->entryPoint(), "M");
    ASSERT_NO_FATAL_FAILURE(completeLogin());
    EXPECT_EQ(top(), "");

    home()->msgButtonClicked();
    EXPECT_EQ(top(), "Mine/myMessage");
}

// With no pattern stored the lock asks for a new one; once it is made the payslip opens
// without a second tap and a second drawing.
TEST_F(WelcomeTest, APatternCreatedOnTheWayToThePayslipOpensThePayslip) {
    // Puts back the factory saved in SetUp, since the recorder's plain screen has no pattern to
    // draw on.
    AppServices::shared().makeLockViewController = realLock;
    signIn({{"isAgreeEsalary", "Y"}});
    answer("au/queryUser.action", Json{{"loginUserInfo", {{"userNo", "A1001"}, {"isAgreeEsalary", "Y"}}}});
    home()->viewWillAppear(false);
    settle();
    AppDelegate::shared().gesturePwdOpen = true;
    ASSERT_FALSE(GestureLockPassword::loadLockPassword());
    ASSERT_TRUE(driver().tap("薪資津貼").ok) << driver().screen();
    ASSERT_TRUE(driver().tap("電子工資單").ok) << driver().screen();
    clock().advance(Seconds(1));
    auto lock = std::dynamic_pointer_cast<GestureLockViewController>(AppDelegate::shared().lockVc);
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->nLockViewType, GestureLockViewController::Create);
    lock->lockview->drawPattern("14789");
    lock->lockview->drawPattern("14789");
    ASSERT_TRUE(driver().tapAlertButton("确定").ok) << driver().screen();
    clock().advance(Seconds(1));
    settle();
    // A lock still presented over the tabs would cover the payslip, which is pushed on the home
    // tab's own stack, so both are checked.
    EXPECT_FALSE(tabs()->presentedViewController());
    EXPECT_EQ(top(), "Service/SalaryDetails");
}

TEST_F(WelcomeTest, FailedLockSendsToLoginAndTheRoadAskedForResumesWithANewPattern) {
    for (bool payslip : {true, false}) {
        SCOPED_TRACE(payslip ? "F" : "SP");
        nav()->popToRootViewControllerAnimated(false);
        signIn({{"isAgreeEsalary", "Y"}});
        answer("au/queryUser.action", Json{{"loginUserInfo", {{"userNo", "A1001"}, {"isAgreeEsalary", "Y"}}}});
        home()->viewWillAppear(false);
        settle();
        AppDelegate::shared().gesturePwdOpen = true;
        lockModes.clear();
        home()->openEntryCode(payslip ? "F" : "SP", 1);
        ASSERT_EQ(lockModes.size(), 1u);

        // The failure turns isTrueLogin off but keeps the code. The login then goes back into that
        // code, which asks for the lock once more, now in mode 1, and createSuccess finally pushes
        // the screen.
        home()->lockFailure();
        ASSERT_EQ(top(), "Login");
        EXPECT_EQ(home()->entryPoint(), payslip ? "F" : "SP");
        EXPECT_FALSE(home()->isTrueLogin());

        ASSERT_NO_FATAL_FAILURE(completeLogin({{"isAgreeEsalary", "Y"}}));
        // The first mode is compared with itself and so left open; what is fixed is that there are
        // exactly two and that the second is 1.
        EXPECT_EQ(lockModes, (std::vector<int>{lockModes.front(), 1}));  // create mode after the new login
        EXPECT_TRUE(home()->isTrueLogin());
        home()->createSuccess();  // the new pattern lets the person on
        EXPECT_EQ(top(), payslip ? "Service/SalaryDetails" : "Service/salaryReSeaTVC");
    }
}

TEST_F(WelcomeTest, HomeListsFillFromTheServerAndRefreshOnPull) {
    answer("nau/announcement_queryGongNewestAnnounce.action", news(12));
    // The path is split at "|": the first part becomes the kind and the last the id. "pub|123"
    // gives pub and 123, "shop|x|7" gives shop and 7 with x dropped, and "plain", having no
    // separator, serves as both. An empty imgInfos leaves the placeholder picture.
    answer("nau/welcomeService_queryAllAdvert.action",
           Json{{"result",
                 {{{"advertTitle", "端午"}, {"advertAndroidPath", "pub|123"}, {"imgInfos", {{{"middleImgUrl", "a/m.jpg"}}}}},
                  {{"advertTitle", "小店"}, {"advertAndroidPath", "shop|x|7"}, {"imgInfos", Json::array()}},
                  {{"advertTitle", "無類"}, {"advertAndroidPath", "plain"}}}}});
    answer("nau/announcement_queryCategoryAnnounce.action", news(2, "工會"));
    driver().pull();
    settle();

    ASSERT_EQ(home()->tableView()->numberOfRowsInSection(0), 10u);  // at most ten rows
    EXPECT_NE(driver().screen().find("新聞1"), std::string::npos);
    // The last request is taken because earlier ones for the same list may have gone out before
    // the pull. Page and size are sent as text, and the Json comparison tells "1" from 1.
    auto body = Json::parse(sent("nau/announcement_queryCategoryAnnounce.action").back().body);
    EXPECT_EQ(body, (Json{{"menuNo", "vlhbgonghui_gg"}, {"page", "1"}, {"pageSize", "10"}}));

    const auto& items = home()->imageFrame()->items();
    ASSERT_EQ(items.size(), 3u);
    // The picture comes from its full address in the download folder.
    std::string picture = server().baseUrl() + "vlhb/resources/download/a/m.jpg";
    EXPECT_EQ(items[0], CarouselItem("端午", picture, "123", "pub"));
    EXPECT_FALSE(server().requests("/vlhb/resources/download/a/m.jpg").empty());
    EXPECT_EQ(items[1], CarouselItem("小店", "placeholder", "7", "shop"));
    EXPECT_EQ(items[2], CarouselItem("無類", "placeholder", "plain", "plain"));
    EXPECT_EQ(home()->gongHuiView()->visibleButton()->currentTitle(), "工會1");

    // Empty answers keep the rows and the carousel; the union column empties.
    answer("nau/announcement_queryGongNewestAnnounce.action", Json::array());
    answer("nau/welcomeService_queryAllAdvert.action", Json{{"result", Json::array()}});
    answer("nau/announcement_queryCategoryAnnounce.action", Json::array());
    driver().pull();
    settle();
    EXPECT_EQ(home()->tableView()->numberOfRowsInSection(0), 10u);
    EXPECT_EQ(home()->imageFrame()->items().size(), 3u);
    EXPECT_TRUE(home()->ghscArray().empty());

    setNetwork(0);
    // Counted after the earlier pulls, so the equality below shows that with the network off
    // nothing is even sent.
    auto before = sent("nau/announcement_queryGongNewestAnnounce.action").size();
    driver().pull();
    settle();
    EXPECT_EQ(sent("nau/announcement_queryGongNewestAnnounce.action").size(), before);
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "網絡不給力"), texts.end());
}

// Nobody logged in, the page's user query carries no "token" header at all, not even an
// empty one: read in the bytes that reach the server. Logged in, it carries the stored token.
TEST_F(WelcomeTest, TheUserQueryCarriesATokenHeaderOnlyWhenOneIsStored) {
    // Declared before serverBack and so destroyed after it: the base address points to the usual
    // server again before the recorder goes away.
    test::RawHttpRecorder wire;
    struct ServerBack {  // the other tests' server again, however this one ends
        std::string url = AppDelegate::shared().baseUrlStr;
        ~ServerBack() { AppDelegate::shared().baseUrlStr = url; }
    } serverBack;
    AppDelegate::shared().baseUrlStr = wire.origin() + "/vlhb/";
    // The page asks as it comes back into view.
    auto comeBack = [this] {
        // Leaving for another tab and returning makes the page appear again. These assertions
        // return only from the lambda, hence the wrapper at each call.
        ASSERT_TRUE(driver().selectTab(1).ok);
        ASSERT_TRUE(driver().selectTab(0).ok);
        settle();
    };
    ASSERT_NO_FATAL_FAILURE(comeBack());
    auto heads = wire.headsFor("/vlhb/au/queryUser.action");
    // Whatever was asked while the frame was built went to the other address, so the recorder sees
    // one request per return: one here, two after the second.
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_FALSE(test::headCarries(heads[0], "token")) << heads[0];

    signIn();
    ASSERT_NO_FATAL_FAILURE(comeBack());
    heads = wire.headsFor("/vlhb/au/queryUser.action");
    ASSERT_EQ(heads.size(), 2u);
    // The line breaks on both sides make this match a whole header line; without them a longer
    // header name ending in "token" would pass too.
    EXPECT_NE(heads[1].find("\r\ntoken: token\r\n"), std::string::npos) << heads[1];
}

TEST_F(WelcomeTest, CarouselTapsAskForTheirRecordAndThePlaceholderIsIgnored) {
    home()->foucusImageFrameDidSelectItem(*home()->imageFrame(), CarouselItem("", "placeholder", "-99999"));
    settle();
    EXPECT_TRUE(sent("nau/announcement_queryAnnounceById.action").empty());

    answer("nau/groupon_queryShopById.action", Json{{"shop", {{"shopInfoId", 7}}}}, 200, "GET");
    Storyboard::registerController("Groupon", "grouponShopDetail", [] { return std::make_shared<ViewController>(); });
    // The kind picks the query and the id goes into it: shop and 7 give a GET with id=7, whose
    // answer opens the shop screen registered above.
    home()->foucusImageFrameDidSelectItem(*home()->imageFrame(), CarouselItem("小店", "x", "7", "shop"));
    settle();
    auto asked = sent("nau/groupon_queryShopById.action");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query["id"], "7");
    EXPECT_EQ(top(), "Groupon/grouponShopDetail");
}

TEST_F(WelcomeTest, UnreadBadgeFollowsTheCountsAndTheNotificationOnlyWhileShown) {
    signIn();
    // The person comes back to the home tab: the page asks the counts a moment later.
    ASSERT_TRUE(driver().selectTab(1).ok);
    ASSERT_TRUE(driver().selectTab(0).ok);
    settle();
    // The counts are asked for some time after the page appears, so the clock is moved past that
    // delay and the answer is settled separately.
    clock().advance(Seconds(3.0));
    settle();
    auto& mine = tabs()->viewControllers()[3]->tabBarItem();
    EXPECT_EQ(mine.badgeValue(), std::optional<std::string>("2"));
    EXPECT_TRUE(home()->msgBtn()->isBadgeShown());
    // The person sees the dot beside the message button as the tab shows the count.
    std::string screen = driver().screen();
    EXPECT_NE(screen.find("] 消息 ●"), std::string::npos) << screen;
    EXPECT_NE(screen.find("我的 (2)"), std::string::npos) << screen;

    NotificationCenter::defaultCenter().post("autoMsgNotiKey", nullptr, Json{{"unReadedMsgNum", 0}});
    EXPECT_FALSE(mine.badgeValue().has_value());
    EXPECT_FALSE(home()->msgBtn()->isBadgeShown());
    screen = driver().screen();
    EXPECT_EQ(screen.find("消息 ●"), std::string::npos) << screen;
    EXPECT_NE(screen.find("] 消息"), std::string::npos) << screen;  // its name back as it was
    NotificationCenter::defaultCenter().post("autoMsgNotiKey", nullptr, Json{{"unReadedMsgNum", 1}});
    EXPECT_EQ(mine.badgeValue(), std::optional<std::string>("1"));  // a single message shows
    EXPECT_TRUE(home()->msgBtn()->isBadgeShown());
    // Clearing the badge first gives the last check its meaning: if the count of 5 were taken, a
    // badge would appear.
    NotificationCenter::defaultCenter().post("autoMsgNotiKey", nullptr, Json{{"unReadedMsgNum", 0}});

    home()->openEntryCode("O", 1);
    RunLoop::main().runUntilIdle();
    // Lets the push finish, so the page has gone from view when the count of 5 arrives.
    clock().advance(Seconds(1));
    NotificationCenter::defaultCenter().post("autoMsgNotiKey", nullptr, Json{{"unReadedMsgNum", 5}});
    EXPECT_FALSE(mine.badgeValue().has_value());
}

TEST_F(WelcomeTest, CategoryMenuOpensAtItsHeightAndItsChoiceOpensTheCode) {
    // The menu starts at 0.15 of the screen height, or at half that, 0.075, when its list is long
    // for the screen. Eight features start at 85.2 on a height of 568 but at 36 on 480; nine start
    // at about 50 on 667, while five on 480 still start at 72.
    struct Case {
        std::size_t category;
        double screenHeight;
        double top;
    };
    // Category 1 lists 8 features, category 7 lists 9, category 0 lists 5.
    for (const auto& c : std::vector<Case>{{1, 568, 568 * 0.15}, {1, 480, 480 * 0.075}, {7, 667, 667 * 0.075},
                                           {0, 480, 480 * 0.15}}) {
        SCOPED_TRACE(c.category);
        Screen::setMainSize(375, c.screenHeight);
        auto menu = home()->popViewWithIndex(c.category, "heading");
        ASSERT_TRUE(menu->isShown());
        EXPECT_DOUBLE_EQ(menu->topView()->frame().origin.y, c.top);
        menu->dismiss();
    }
    // The size is shared state, so it is set back before the strip is tapped and for whatever runs
    // next.
    Screen::setMainSize(375, 667);

    ASSERT_TRUE(home()->collectionVSC()->collectionView->tapItem(IndexPath::forItem(1, 0)));
    auto menu = findSubview<PopMenu>(AppDelegate::shared().window);
    ASSERT_TRUE(menu);
    EXPECT_EQ(std::static_pointer_cast<Label>(menu->topView())->text(), "員工便利");
    EXPECT_TRUE(driver().tap("路況信息").ok);
    RunLoop::main().runUntilIdle();
    EXPECT_FALSE(menu->isShown());
    EXPECT_EQ(top(), "Service/Road");
}

TEST_F(WelcomeTest, MenuChoiceReadsTheDepartmentFlagAsAnInteger) {
    // The category that holds LE is looked up in the menu data, so reordering the categories does
    // not break the test. If several held it, the last would be used.
    std::size_t leave = 0;
    auto menus = HomeMenuFile::load();
    for (std::size_t i = 0; i < menus.size(); ++i)
        for (const auto& feature : menus[i])
            if (jsonText(feature, "keyWord") == "LE") leave = i;
    // signIn stores the flag as text, and a menu choice has to turn it into a number: "LE" must
    // neither throw nor pass.
    for (auto [dept, opens] : {std::pair{"0", false}, {"LE", false}, {"1", true}}) {
        SCOPED_TRACE(dept);
        AlertView::dismissAllForTesting();
        nav()->popToRootViewControllerAnimated(false);
        signIn({}, dept);
        home()->popViewWithIndex(leave, "heading");
        ASSERT_TRUE(driver().tap("請假申請").ok);
        RunLoop::main().runUntilIdle();
        clock().advance(Seconds(0.35));
        EXPECT_EQ(top(), opens ? "Service/allHandle" : "");
        EXPECT_EQ(alertTitle(), opens ? "" : "暫未推廣至貴部門");
    }
}

TEST(HomeMenuFileTest, EightCategoriesWhoseCodesAreAllEntryCodes) {
    auto menus = HomeMenuFile::load();
    ASSERT_EQ(menus.size(), 8u);
    for (const auto& category : menus) {
        EXPECT_FALSE(category.empty());
        for (const auto& feature : category) {
            EXPECT_FALSE(jsonText(feature, "title").empty());
            EXPECT_NE(HomeEntry::find(jsonText(feature, "keyWord")), nullptr) << feature.dump();
        }
    }
    // Valid indexes run from 0 to 7, so 8 is the first past the end and must give an empty list
    // instead of failing.
    EXPECT_TRUE(HomeMenuFile::category(8).empty());
}

TEST_F(WelcomeTest, StripFillsTheScreenWidthInTwoRowsOfFour) {
    auto strip = home()->collectionVSC()->collectionView;
    strip->layoutIfNeeded();
    // Four columns of 85 leave five gaps: (375 - 340) / 5 = 7 and (320 - 340) / 5 = -4, so on the
    // narrower screen neighbouring columns overlap by 4.
    EXPECT_EQ(ServiceCategoryStrip::lineSpacing(375), 7);
    EXPECT_EQ(ServiceCategoryStrip::lineSpacing(320), -4);
    auto f0 = strip->frameForItemAtIndexPath(IndexPath::forItem(0, 0));
    auto f1 = strip->frameForItemAtIndexPath(IndexPath::forItem(1, 0));
    auto f2 = strip->frameForItemAtIndexPath(IndexPath::forItem(2, 0));
    // Items fill each column downwards first, so item 7 is the lower one of the fourth column. Its
    // right edge is 4 * 85 + 4 * 7 = 368, and the last gap of 7 makes 375.
    auto f7 = strip->frameForItemAtIndexPath(IndexPath::forItem(7, 0));
    EXPECT_EQ(f0.origin.x, f1.origin.x);  // items 0 and 1 share the first column
    EXPECT_LT(f0.origin.y, f1.origin.y);
    EXPECT_DOUBLE_EQ(f2.origin.x, 7 + 85 + 7);
    EXPECT_DOUBLE_EQ(f7.maxX() + 7, 375);
}

TEST_F(WelcomeTest, TableScrollFadesTheBarBackground) {
    // These points lie on 0.5 + y / 64, held at 1: an offset of 16 gives 0.75, 32 gives 1.0 and
    // 100 stays there.
    for (auto [y, alpha] : std::vector<std::pair<double, double>>{{0, 0.5}, {16, 0.75}, {32, 1.0}, {100, 1.0}}) {
        home()->tableView()->setContentOffset({0, y});
        home()->scrollViewDidScroll(*home()->tableView());
        EXPECT_DOUBLE_EQ(home()->barBackgroundAlpha(), alpha) << y;
    }
}

TEST_F(WelcomeTest, StripEndHintOnlyForAPullPastTheEndAwayFromTheScreenWidth) {
    Storyboard::registerController("Service", "serviceWelcome", [] { return std::make_shared<ViewController>(); });
    auto strip = home()->collectionVSC()->collectionView;
    strip->layoutIfNeeded();
    const double shown = home()->collectionVSC()->frame().size.width;
    const double c = strip->contentSize().width, height = strip->contentSize().height;
    // Content narrower than the screen, at rest: its end is passed, but the measured
    // end is exactly the screen's width, so no hint (and not far enough to leave).
    strip->setContentSize({c - 55, height});
    home()->scrollViewDidScroll(*strip);
    EXPECT_FALSE(home()->stripHint());
    EXPECT_EQ(top(), "");
    strip->setContentSize({c, height});
    // Drags the strip so that its measured end lies at `e`.
    auto dragTo = [&](double e) {
        // The measured end is the offset plus the visible width minus the right inset; solved for
        // the offset, that gives this line. An e of c + 30 therefore means a pull 30 past the end
        // of the content.
        strip->setContentOffset({e - shown + strip->contentInset().right, 0});
        home()->scrollViewDidScroll(*strip);
        // c must still be the content width, as a layout pass that changed it would shift the
        // positions the cases are built on.
        ASSERT_EQ(strip->contentSize().width, c);
    };
    struct Case {
        double e;
        const char* why;
    };
    for (Case k : {Case{c - 10, "short of the end"}, Case{c, "at the end"}}) {
        ASSERT_NO_FATAL_FAILURE(dragTo(k.e));
        EXPECT_FALSE(home()->stripHint()) << k.why;
    }
    // A pull of 30 brings up the hint, 50 wide and starting at c - 50, so that its right edge
    // meets the end of the content. At 69 nothing more happens, and at 70 the page gives way to
    // serviceWelcome.
    ASSERT_NO_FATAL_FAILURE(dragTo(c + 30));
    auto hint = home()->stripHint();
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->frame(), Rect(c - 50, 0, 50, 190));
    EXPECT_EQ(hint->superview(), home()->collectionVSC().get());
    ASSERT_NO_FATAL_FAILURE(dragTo(c + 69));
    EXPECT_EQ(home()->stripHint(), hint);  // shown once per appearance
    EXPECT_EQ(top(), "");

    ASSERT_NO_FATAL_FAILURE(dragTo(c + 70));  // far enough: the service page
    settle();
    clock().advance(Seconds(1));
    EXPECT_EQ(top(), "Service/serviceWelcome");
}

}  // namespace
