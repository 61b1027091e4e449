/*
 * Checks the version agent against prepared server replies and a clock the tests can move. The
 * start-up check raises an alert, while going to the background schedules a local notification at
 * most once a day, and both lead to the install link. The reply has to be set before the check is
 * triggered, and settle() lets it arrive before results are read. The agent is one shared object
 * and the time of the last reminder lives in the user defaults, so both carry state from one step
 * to the next.
 */
#include "frame/settings/AppVersionAgent.h"

#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/AppServices.h"
#include "platform/core/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "tests/fixtures/AppFixture.h"

namespace {

using hv::test::AppFixture;

constexpr const char* kPath = "login/queryIVersion.action";

class AppVersionAgentTest : public AppFixture {
protected:
    void SetUp() override {
        agent = AppVersionAgent::sharedAgent();
        agent->debug = false;  // one agent serves every test
    }

    // The default size is 10485760 bytes, which the messages show as 10.00MB. A null code leaves
    // the field out of the reply altogether, as from a server that names no build.
    hv::Json reply(hv::Json code, double size = 10.0 * 1024 * 1024) {
        hv::Json r{{"appVersion", "2.3.2"}, {"apkSize", size}};
        if (!code.is_null()) r["appVersionCode"] = code;
        return r;
    }
    // The newest visible alert, or null when there is none.
    std::shared_ptr<hv::AlertView> alert() {
        auto alerts = hv::AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
    // Moves only the wall clock, in whole seconds: 1.5 days become 129600.
    void passDays(double days) {
        clock().setWallNow(clock().wallNow() + std::chrono::seconds(static_cast<long long>(days * 86400)));
    }
    // Settling while still in the background lets the version reply arrive and the notification be
    // scheduled before the app returns.
    void toBackgroundAndBack() {
        hv::Application::shared().enterBackground();
        settle();
        hv::Application::shared().enterForeground();
    }
    // Refers to the application's own list, so its content changes as notifications are added or
    // cancelled.
    const std::vector<hv::LocalNotification>& scheduled() {
        return hv::Application::shared().scheduledLocalNotifications();
    }

    std::shared_ptr<AppVersionAgent> agent;
};

// The app is build 231.
TEST_F(AppVersionAgentTest, StartUpCheckOffersOnlyANewerBuild) {
    struct Case {
        hv::Json serverCode;
        // The build number counts whether it comes as a number or as text; an equal, lower, zero
        // or absent one offers nothing.
        bool offered;
    } cases[] = {{232, true}, {"232", true}, {231, false}, {230, false}, {0, false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverCode.dump());
        // Without this an alert from the round before would be taken for this round's answer.
        hv::AlertView::dismissAllForTesting();
        answer(kPath, reply(c.serverCode));
        agent->checkNewVersionForApp();
        settle();
        ASSERT_EQ(alert() != nullptr, c.offered);
        if (c.offered) {
            EXPECT_EQ(alert()->title(), "嵐舟之家");
            EXPECT_EQ(alert()->message(), "有新版本可用,當前版本:2.3.1,最新版本:2.3.2,安裝包大小10.00MB,是否下載安裝?");
            EXPECT_EQ(alert()->buttonTitleAtIndex(0), "是");
            EXPECT_EQ(alert()->buttonTitleAtIndex(1), "否");
        }
    }
}

TEST_F(AppVersionAgentTest, QuestionIsAPostWithoutToken) {
    // Logged in, so that there is a token to leave out; without one its absence would show
    // nothing.
    loginAs("E1001", "secret-token");
    answer(kPath, reply(231));
    agent->checkNewVersionForApp();
    settle();
    auto sent = this->sent(kPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_FALSE(sent[0].header("token"));
}

TEST_F(AppVersionAgentTest, YesOpensTheInstallLinkNoDoesNothing) {
    answer(kPath, reply(300));
    agent->checkNewVersionForApp();
    settle();
    ASSERT_TRUE(alert());
    ASSERT_TRUE(alert()->tapButtonAtIndex(1));  // 否
    EXPECT_TRUE(hv::Application::shared().openedURLs().empty());

    // The reply set above serves this second check too.
    agent->checkNewVersionForApp();
    settle();
    ASSERT_TRUE(alert()->tapButtonAtIndex(0));  // 是
    ASSERT_EQ(hv::Application::shared().openedURLs().size(), 1u);
    const std::string& url = hv::Application::shared().openedURLs()[0];
    // rfind from position 0 tests for a prefix. The host is left open, and only the scheme and the
    // path are pinned down.
    EXPECT_EQ(url.rfind("itms-services://?action=download-manifest&url=https://", 0), 0u) << url;
    EXPECT_NE(url.find("/vlhb/resources/download/app/VelanHarbor.plist"), std::string::npos) << url;
}

TEST_F(AppVersionAgentTest, FailedQuestionIsOnlyLogged) {
    std::vector<std::string> lines;
    hv::Log::setSink([&](std::string_view l) { lines.emplace_back(l); });
    answer(kPath, hv::Json{{"msg", "down"}}, 500);
    agent->checkNewVersionForApp();
    settle();
    // The sink writes into a local vector, so it is removed before that vector goes away.
    hv::Log::setSink({});
    EXPECT_FALSE(alert());
    EXPECT_TRUE(overlayTexts().empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "獲取版本號失敗！"), lines.end());
}

TEST_F(AppVersionAgentTest, LaunchAsksOnceTheFrameStandsWhileOnline) {
    // Must come before buildFrame, which sets off the check by itself.
    answer(kPath, reply(232));
    buildFrame();
    EXPECT_EQ(sent(kPath).size(), 1u);
    EXPECT_TRUE(alert());
}

TEST_F(AppVersionAgentTest, BuildNumbersCompareAsIntegers) {
    struct Case {
        const char* app;
        long long server;
        // The app's number is read from the front of the text: " 20" and "20b" both count as 20,
        // so 21 is newer. Text without a leading number is not taken as 0, or "abc" against 21
        // would be true.
        bool newer;
    } cases[] = {{"20", 21, true},   {"20", 20, false}, {"20", 19, false}, {"20", 0, false},
                 {"abc", 21, false}, {" 20", 21, true}, {"20b", 21, true}, {"", 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.app) + " vs " + std::to_string(c.server));
        EXPECT_EQ(AppVersionAgent::isNewer(c.app, c.server), c.newer);
    }
}

TEST_F(AppVersionAgentTest, BackgroundReminderAtMostOnceADay) {
    answer(kPath, reply(232));
    // The first background entry only starts the clock.
    toBackgroundAndBack();
    EXPECT_TRUE(sent(kPath).empty());
    EXPECT_TRUE(scheduled().empty());
    EXPECT_GT(hv::UserDefaults::standard().doubleForKey("lastNotificationDate"), 0);

    passDays(0.9);
    toBackgroundAndBack();
    EXPECT_TRUE(sent(kPath).empty());

    // 0.9 + 0.2 makes 1.1 days since the first entry. The entry at 0.9 must not have restarted the
    // clock, or only 0.2 days would have passed and nothing would be asked.
    passDays(0.2);
    auto before = clock().wallNow();
    toBackgroundAndBack();
    EXPECT_EQ(sent(kPath).size(), 1u);
    ASSERT_EQ(scheduled().size(), 1u);
    const auto& note = scheduled()[0];
    EXPECT_EQ(note.alertAction, "更新");
    EXPECT_EQ(note.alertBody, "有新版本可用, 當前版本: 2.3.1, 新版本: 2.3.2,安裝包大小:10.00MB,請點擊更新.");
    // The cast drops fractions, so a little time passing between the reading and the scheduling
    // does not matter.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(note.fireDate - before).count(), 5);

    // A second entry the same day asks nothing.
    toBackgroundAndBack();
    EXPECT_EQ(sent(kPath).size(), 1u);
    EXPECT_EQ(scheduled().size(), 1u);
}

TEST_F(AppVersionAgentTest, OfflineDayIsNotSpentAndNoNewerBuildSchedulesNothing) {
    answer(kPath, reply(231));
    toBackgroundAndBack();
    // The day is over when the app goes offline. The later online entry comes with no more days
    // passed and still asks, so the offline one did not store a new date.
    passDays(1.5);
    setNetwork(0);
    toBackgroundAndBack();
    EXPECT_TRUE(sent(kPath).empty());

    // Online again: the next entry asks, but the server has nothing newer.
    setNetwork(2);
    toBackgroundAndBack();
    EXPECT_EQ(sent(kPath).size(), 1u);
    EXPECT_TRUE(scheduled().empty());
}

TEST_F(AppVersionAgentTest, DebugModeAlwaysPasses) {
    agent->debug = true;
    EXPECT_TRUE(agent->conditionHasBeenMet());
    EXPECT_TRUE(agent->conditionHasBeenMet());
    // Zero means no date was stored, so passing in debug mode leaves the daily clock untouched.
    EXPECT_EQ(hv::UserDefaults::standard().doubleForKey("lastNotificationDate"), 0);
}

TEST_F(AppVersionAgentTest, OpeningTheUpdateNotificationInstallsAndCancelsIt) {
    answer(kPath, reply(232));
    // Debug mode skips the day's wait, so the very first background entry schedules a
    // notification.
    agent->debug = true;
    toBackgroundAndBack();
    ASSERT_EQ(scheduled().size(), 1u);
    launch();  // the app delegate hears the notification

    hv::LocalNotification other;
    other.alertBody = "會議提醒";
    other.alertAction = "查看";
    hv::Application::shared().receiveLocalNotification(other);
    EXPECT_TRUE(hv::Application::shared().openedURLs().empty());

    // Copied, since opening the notification takes it off the list that scheduled() refers to.
    auto note = scheduled()[0];
    hv::Application::shared().receiveLocalNotification(note);
    EXPECT_EQ(hv::Application::shared().openedURLs().size(), 1u);
    EXPECT_TRUE(scheduled().empty());
}

}  // namespace
