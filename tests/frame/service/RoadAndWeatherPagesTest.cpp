/*
 * Checks two service pages that show web content, the road conditions and the weather, together
 * with the quoting of text for scripts. The fixtures set the server's answers and build the page
 * but leave show() to the tests, because showing starts the load and some tests replace an answer
 * or move the clock first. After settle() the tests read the web view's address, its content or
 * its evaluated scripts, along with overlays, alerts and buttons. Quoting is also tested alone,
 * since the road page's refresh puts an address into a script.
 */
#include "core/AppConfig.h"
#include "core/AppDelegate.h"
#include "frame/service/RoadConditionViewController.h"
#include "frame/service/WeatherViewController.h"
#include "platform/foundation/JavaScript.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"

namespace {

constexpr const char* kRoadPath = "/vlhb/resources/web/highway/highway.html";
// The link is relative, so following it leads to north.html in the same folder, which SetUp()
// answers too.
constexpr const char* kRoadHtml =
    "<html><head><script>function changeSrc(u){}</script></head><body><h3>園區周邊路況</h3>"
    "<a href=\"north.html\">北區路況</a></body></html>";

class RoadConditionTest : public hv::test::AppFixture {
protected:
    void SetUp() override {
        // Answered a moment late, so the busy message can be seen before the page arrives.
        server().answer("GET", kRoadPath, 200, kRoadHtml, "text/html", hv::Seconds(0.3));
        server().answer("GET", "/vlhb/resources/web/highway/north.html", 200, "<p>北區</p>", "text/html");
        ASSERT_NO_FATAL_FAILURE(makePage());
    }
    // Separate from SetUp() because the test over device zones needs a new page for each device.
    void makePage() {
        page = std::dynamic_pointer_cast<RoadConditionViewController>(
            hv::Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("Road"));
        ASSERT_TRUE(page);
    }
    std::shared_ptr<RoadConditionViewController> page;
};

TEST_F(RoadConditionTest, LoadsTheServersPageOnEveryAppearance) {
    // The campus day is 8 hours ahead of GMT, so this is 18:00 there and still 7 March.
    clock().setWallNow(hv::WallTime(std::chrono::seconds(1772877600)));  // 2026-03-07 10:00Z
    show(page);
    // Read before settle(), while the delayed reply is still on its way.
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"努力加載中，請稍候。。。"});
    settle();
    EXPECT_TRUE(overlayTexts().empty());
    EXPECT_EQ(page->bodyWebView->url(), AppDelegate::shared().baseUrlStr + "resources/web/highway/highway.html");
    EXPECT_EQ(page->bodyWebView->html(), kRoadHtml);
    EXPECT_EQ(page->currentUrl, page->bodyWebView->url());
    auto subtitle = std::dynamic_pointer_cast<hv::Label>(page->navigationItem().titleView()->subviews().at(1));
    EXPECT_EQ(subtitle->text(), "——03月07日");

    // Shown again a day later: fetched anew, the subtitle keeps the first day.
    clock().advance(hv::Seconds(86400));
    // Covering the page and uncovering it makes it appear again without building a new one.
    page->navigationController()->pushViewController(std::make_shared<hv::ViewController>(), false);
    page->navigationController()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(server().requests(kRoadPath).size(), 2u);
    EXPECT_EQ(subtitle->text(), "——03月07日");
}

// The subtitle is today at the campus, on a device in any zone: from 16:00 GMT on
// 2026-12-14 it is the 15th there.
TEST_F(RoadConditionTest, TheSubtitleIsTodayAtTheCampusInEveryZone) {
    hv::test::onEachPickingDevice(clock(), "2026-12-14", [&](const hv::test::DeviceMoment& moment) {
        // The subtitle keeps the day of the first showing, so reusing one page would repeat the
        // first device's date.
        ASSERT_NO_FATAL_FAILURE(makePage());
        show(page);
        settle();
        const std::string today = moment.gmtHour >= 16 ? "——12月15日" : "——12月14日";
        EXPECT_NE(driver().screen().find(today), std::string::npos) << driver().screen();
    });
}

TEST_F(RoadConditionTest, RefreshAsksThePageToReloadTheLastAddressQuoted) {
    show(page);
    settle();
    // Following the link moves the page's current address to north.html, so the refresh has to
    // name that one and not the start page.
    ASSERT_TRUE(page->bodyWebView->activateLink(0));
    settle();
    // The bar's picture button reads as what it does.
    EXPECT_NE(driver().screen().find("| [1] 刷新 =="), std::string::npos) << driver().screen();
    ASSERT_TRUE(driver().tap("刷新")) << driver().screen();
    const std::string north = server().url("vlhb/resources/web/highway/north.html");
    EXPECT_EQ(page->bodyWebView->evaluatedScripts().back(), "changeSrc('" + north + "');");
    EXPECT_TRUE(overlayTexts().empty());

    // An address the page made up cannot break out of the argument.
    page->currentUrl = "http://x/a');alert(document.cookie);('\\\n";
    ASSERT_TRUE(driver().tap("刷新"));
    // The quotes and the backslash each gain a backslash and the line break becomes the two
    // characters \n, so the whole address stays one string argument.
    EXPECT_EQ(page->bodyWebView->evaluatedScripts().back(),
              "changeSrc('http://x/a\\');alert(document.cookie);(\\'\\\\\\n');");
}

TEST_F(RoadConditionTest, FailedLoadHidesTheBusyMessageAndSays) {
    // Replaces the answer from SetUp(); it works because nothing has been loaded before show().
    server().answer("GET", kRoadPath, 500, "", "text/html");
    show(page);
    settle();
    EXPECT_TRUE(overlayTexts().empty());
    auto alerts = hv::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "提示");
    EXPECT_EQ(alerts[0]->message(), "请求不成功，请查看网络连接");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
}

TEST(JavaScriptQuotedTest, EscapesWhatCouldEndTheString) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"http://a/b?c=1", "'http://a/b?c=1'"},
        {"it's", "'it\\'s'"},
        {"a\\b\"c", "'a\\\\b\\\"c'"},
        {"l1\nl2\r\t", "'l1\\nl2\\r\\t'"},
        {"</script>", "'\\x3C/script>'"},
        {std::string("\x01", 1), "'\\x01'"},
        {"a\xE2\x80\xA8" "b\xE2\x80\xA9", "'a\\u2028b\\u2029'"},
        {"路況", "'路況'"},
    };
    for (const auto& c : cases) EXPECT_EQ(hv::javaScriptQuoted(c.in), c.out) << c.in;
}

class WeatherTest : public hv::test::AppFixture {
protected:
    void SetUp() override {
        // The address has to be in the environment before reload() reads it, and both must come
        // before the page is built.
        setenv("HV_WEATHER_URL", server().url("weather/today.html").c_str(), 1);
        AppConfig::reload();
        server().answer("GET", "/weather/today.html", 200, "<p>多雲</p><a href=\"week.html\">未來七天</a>", "text/html");
        server().answer("GET", "/weather/week.html", 200, "<p>一週</p>", "text/html");
        page = std::dynamic_pointer_cast<WeatherViewController>(
            hv::Storyboard::storyboardWithName("Welcome")->instantiateViewControllerWithIdentifier("weatherVC"));
        ASSERT_TRUE(page);
    }
    // The variable belongs to the whole process and would otherwise stay set for tests that run
    // later.
    void TearDown() override { unsetenv("HV_WEATHER_URL"); }
    std::shared_ptr<WeatherViewController> page;
};

// The bar's buttons lie at the bottom of the page, as laid out once the page has its
// size, and follow the history.
TEST_F(WeatherTest, ButtonsFollowTheHistory) {
    auto window = show(page);
    EXPECT_FALSE(driver().tap("後退").ok);  // disabled until the page says where it can go
    settle();
    EXPECT_EQ(page->weatherWebView->url(), server().url("weather/today.html"));
    const std::string screen = driver().screen();
    EXPECT_NE(screen.find("button: 後退 (disabled)"), std::string::npos) << screen;
    EXPECT_NE(screen.find("button: 前進 (disabled)"), std::string::npos) << screen;
    EXPECT_NE(screen.find("button: 首頁"), std::string::npos) << screen;
    // The home button stands for the whole bar: its lower edge meets the window's, and the web
    // view ends where it begins, so neither covers the other.
    const hv::Rect bar = page->home->frameInWindow();
    EXPECT_EQ(bar.maxY(), window->bounds().height());
    EXPECT_EQ(page->weatherWebView->frameInWindow().maxY(), bar.y());

    ASSERT_TRUE(driver().tap("未來七天").ok);
    settle();
    // A newly followed link is the end of the history, so there is no way forward until the user
    // has gone back.
    EXPECT_FALSE(driver().tap("前進").ok);
    ASSERT_TRUE(driver().tap("後退").ok);
    settle();
    EXPECT_EQ(page->weatherWebView->url(), server().url("weather/today.html"));
    EXPECT_FALSE(driver().tap("後退").ok);
    ASSERT_TRUE(driver().tap("前進").ok);
    settle();
    EXPECT_EQ(page->weatherWebView->url(), server().url("weather/week.html"));

    ASSERT_TRUE(driver().tap("首頁").ok);
    settle();
    EXPECT_EQ(page->weatherWebView->url(), server().url("weather/today.html"));
    // The first load, the page gone back to and the home page: each read afresh.
    EXPECT_EQ(server().requests("/weather/today.html").size(), 3u);
}

TEST_F(WeatherTest, FailureShowsNothing) {
    // Unlike the road page, this one reports a failed load neither by alert nor by overlay, and
    // the back button stays disabled.
    server().answer("GET", "/weather/today.html", 404, "", "text/html");
    show(page);
    settle();
    EXPECT_TRUE(hv::AlertView::visibleAlerts().empty());
    EXPECT_TRUE(overlayTexts().empty());
    EXPECT_FALSE(page->goBack->isEnabled());
}

}  // namespace
