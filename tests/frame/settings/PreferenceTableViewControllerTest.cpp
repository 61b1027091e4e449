/*
 * Operates the settings page through the driver, by control identifier or by row of its table, and
 * checks the switches, the cache size, the version check, the sharing sheet and the about page.
 * Settings are compared in two places, the control on the page and the flag in AppDelegate,
 * because a switch can move before its change has been confirmed. Lock results are given by
 * calling the page's callbacks directly. Environment, stored pattern, cache files and network
 * state are prepared before the step that reads them.
 */
#include "frame/settings/PreferenceTableViewController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "frame/settings/AboutUsViewController.h"
#include "core/AppConfig.h"
#include "core/AppDelegate.h"
#include "account/lock/GestureLockPassword.h"
#include "account/lock/GestureLockViewController.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ShareMenu.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"

namespace {

namespace fs = std::filesystem;
using hv::test::AppFixture;

constexpr const char* kVersionPath = "login/queryIVersion.action";

class PreferenceTableViewControllerTest : public AppFixture {
protected:
    // ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    void open() {
        page = std::dynamic_pointer_cast<PreferenceTableViewController>(
            hv::Storyboard::storyboardWithName("Mine")->instantiateViewControllerWithIdentifier("PreferenceTableViewController"));
        ASSERT_TRUE(page);
        window = show(page);
    }
    // The control must be on the page, as the found pointer is used without a check; the same goes
    // for label().
    bool switchOn(const char* id) { return driver().find<hv::Switch>(id)->isOn(); }
    std::string label(const char* id) { return driver().find<hv::Label>(id)->text(); }
    // The lock is presented from the window's root controller, not from the page, so it is looked
    // for there. Null means nothing is presented.
    hv::ViewController* presented() { return window->rootViewController()->presentedViewController(); }
    // The stream is a temporary that closes at the end of its statement, so the file has its full
    // size when the page measures it.
    static void writeFile(const fs::path& path, std::size_t bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    }
    // Looks for an overlay whose whole text is equal, not one that merely contains it.
    bool containsOverlay(const std::string& text) {
        auto texts = overlayTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::shared_ptr<PreferenceTableViewController> page;
    std::shared_ptr<hv::Window> window;
};

TEST_F(PreferenceTableViewControllerTest, NoImageSwitchIsStoredAndShownOnReturn) {
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_FALSE(switchOn("wifiSwitch"));
    ASSERT_TRUE(driver().tap("wifiSwitch"));
    // Switch on means that images are not loaded, so the flag and the switch have the same sense.
    EXPECT_TRUE(AppDelegate::shared().isNoImage());
    hv::UserDefaults::resetStandardForTesting();  // read back from the file, as after a restart
    EXPECT_TRUE(hv::UserDefaults::standard().boolForKey("imageFlag"));

    // Changed elsewhere meanwhile: the page shows the mode each time it appears.
    AppDelegate::shared().noImage = false;
    page->viewWillAppear(false);
    EXPECT_FALSE(switchOn("wifiSwitch"));
}

TEST_F(PreferenceTableViewControllerTest, LockSwitchLoggedOutOpensLoginAndStaysOff) {
    // The lock is on in a fresh home, so it is turned off first to make the tap below a request to
    // turn it on.
    AppDelegate::shared().gesturePwdOpen = false;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(driver().tap("gesturePwdSwitch"));
    settle();
    EXPECT_FALSE(page->gesturePwdSwitch.lock()->isOn());
    EXPECT_FALSE(presented());
    auto login = std::dynamic_pointer_cast<LoginViewController>(page->navigationController()->topViewController());
    ASSERT_TRUE(login);
    // With the page as its delegate, the login screen reports back to the page.
    EXPECT_EQ(login->delegate(), std::dynamic_pointer_cast<LoginViewControllerDelegate>(page));
}

TEST_F(PreferenceTableViewControllerTest, FailedLockOpensLogin) {
    loginAs("E1001");
    ASSERT_NO_FATAL_FAILURE(open());
    page->lockFailure();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(page->navigationController()->topViewController()));
}

TEST_F(PreferenceTableViewControllerTest, LockSwitchOnDrawsANewPattern) {
    loginAs("E1001");
    AppDelegate::shared().gesturePwdOpen = false;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_FALSE(switchOn("gesturePwdSwitch"));
    ASSERT_TRUE(driver().tap("gesturePwdSwitch"));
    // No settle() is needed before this, as the lock is already presented when the tap returns.
    auto* lock = dynamic_cast<GestureLockViewController*>(presented());
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->nLockViewType, GestureLockViewController::Create);

    // The lock screen's report that a pattern was drawn, given by hand; the flag and the switch
    // must both be on after it.
    page->createSuccess();
    EXPECT_TRUE(AppDelegate::shared().gesturePwdOpen);
    EXPECT_TRUE(page->gesturePwdSwitch.lock()->isOn());
}

TEST_F(PreferenceTableViewControllerTest, LockSwitchOffAsksForTheStoredPattern) {
    loginAs("E1001");
    // A stored pattern is what makes turning the switch off ask for it. Without one it goes off at
    // once, as the fresh home test shows.
    GestureLockPassword::saveLockPassword(std::string("0124"));
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(switchOn("gesturePwdSwitch"));
    ASSERT_TRUE(driver().tap("gesturePwdSwitch"));
    auto* lock = dynamic_cast<GestureLockViewController*>(presented());
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->nLockViewType, GestureLockViewController::Check);

    // Only the callback is played, with no pattern drawn; it turns the lock off in both places.
    page->lockSuccess();
    EXPECT_FALSE(AppDelegate::shared().gesturePwdOpen);
    EXPECT_FALSE(page->gesturePwdSwitch.lock()->isOn());
    EXPECT_TRUE(GestureLockPassword::loadLockPassword());  // the pattern stays
}

// On a fresh home the lock guards the payslip (which begins by making a pattern), and the
// switch says so. Turned off with no pattern stored, it asks for nothing and counts no
// tries down; turned on again, a pattern is made.
TEST_F(PreferenceTableViewControllerTest, OnAFreshHomeTheSwitchShowsTheLockThatGuardsThePayslip) {
    loginAs("E1001");
    // The starting point the rest depends on, asserted because a leftover pattern would send the
    // first tap to the Check screen.
    ASSERT_TRUE(AppDelegate::shared().gesturePwdOpen);
    ASSERT_FALSE(GestureLockPassword::loadLockPassword());
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(switchOn("gesturePwdSwitch"));

    // Read before the tap, so that the comparison below shows no try was used up.
    const int tries = GestureLockPassword::retryTimesRemain();
    ASSERT_TRUE(driver().tap("gesturePwdSwitch"));
    settle();
    EXPECT_FALSE(presented());
    EXPECT_FALSE(switchOn("gesturePwdSwitch"));
    EXPECT_FALSE(AppDelegate::shared().gesturePwdOpen);
    EXPECT_EQ(GestureLockPassword::retryTimesRemain(), tries);
    // No login was opened either.
    EXPECT_EQ(page->navigationController()->topViewController(), page);

    ASSERT_TRUE(driver().tap("gesturePwdSwitch"));
    auto* lock = dynamic_cast<GestureLockViewController*>(presented());
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->nLockViewType, GestureLockViewController::Create);
}

TEST_F(PreferenceTableViewControllerTest, LockDismissedWithoutResultShowsTheRealState) {
    loginAs("E1001");
    GestureLockPassword::saveLockPassword(std::string("0124"));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(driver().tap("gesturePwdSwitch"));  // off: the lock asks for the pattern
    ASSERT_TRUE(presented());
    // The switch has moved with the tap, although the lock is still in force until the pattern has
    // been confirmed.
    EXPECT_FALSE(switchOn("gesturePwdSwitch"));
    // Neither lockSuccess nor lockFailure is called here, so the page has to put the switch back
    // by itself from the flag, which never changed.
    window->rootViewController()->dismissViewControllerAnimated(false);
    settle();
    EXPECT_TRUE(AppDelegate::shared().gesturePwdOpen);
    EXPECT_TRUE(page->gesturePwdSwitch.lock()->isOn());
}

TEST_F(PreferenceTableViewControllerTest, CacheSizeCountsImagesInWholeMegabytesAndClears) {
    const double mb = 1048576;
    // Written before the page opens, so that its label counts them.
    writeFile(hv::ImageLoader::shared().cacheFolder() / "a", static_cast<std::size_t>(1.5 * mb));
    writeFile(fs::path(hv::Folders::caches()) / "vhbCache" / "doc.pdf", static_cast<std::size_t>(2 * mb));
    writeFile(fs::path(hv::Folders::caches()) / "kvtCache" / "x.png", static_cast<std::size_t>(0.25 * mb));
    ASSERT_NO_FATAL_FAILURE(open());
    // The images count in whole megabytes, so 1.5 becomes 1, while the two folders keep their
    // fractions: 1 + 2 + 0.25 = 3.25. A plain sum would be 3.75.
    EXPECT_EQ(label("cacheLabel"), "3.25 M");

    ASSERT_TRUE(driver().tapRow(hv::Driver::Target(), 0, 3));
    EXPECT_EQ(label("cacheLabel"), "0.00 M");
    EXPECT_FALSE(fs::exists(fs::path(hv::Folders::caches()) / "vhbCache" / "doc.pdf"));
    EXPECT_FALSE(fs::exists(hv::ImageLoader::shared().cacheFolder() / "a"));
    EXPECT_TRUE(fs::exists(fs::path(hv::Folders::caches()) / "vhbCache"));  // folders stay
    // The row clears at once, with no question and no closing message in an alert.
    EXPECT_TRUE(hv::AlertView::visibleAlerts().empty());
}

TEST_F(PreferenceTableViewControllerTest, VersionRowAnswers) {
    struct Case {
        const char* name;
        int status;
        hv::Json body;
        const char* message;  // nullptr: the offer alert
    } cases[] = {
        {"newer", 200, {{"appVersionCode", 232}, {"appVersion", "2.3.2"}, {"apkSize", 1048576}}, nullptr},
        {"same", 200, {{"appVersionCode", 231}, {"appVersion", "2.3.1"}}, "當前已是最新版本！"},
        {"no build number", 200, hv::Json::object(), "當前已是最新版本！"},
        {"failed", 500, {{"msg", "error"}}, "獲取版本號失敗！"},
    };
    // One page serves all the cases, so whatever a round leaves on screen has to be removed at the
    // start of the next.
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(label("versionlabel"), "當前版本V2.3.1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hv::AlertView::dismissAllForTesting();
        // "same" and "no build number" expect the same text, so an overlay left by the first would
        // let the second pass without an answer.
        hv::ProgressOverlay::hideAllHUDsForView(window, false);
        answer(kVersionPath, c.body, c.status);
        ASSERT_TRUE(driver().tapRow(hv::Driver::Target(), 0, 5));
        settle();
        auto alerts = hv::AlertView::visibleAlerts();
        if (c.message) {
            EXPECT_TRUE(alerts.empty());
            EXPECT_TRUE(containsOverlay(c.message));
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            // The size of 1048576 bytes is exactly one megabyte and is shown as 1.00MB.
            EXPECT_EQ(alerts[0]->message(), "有新版本可用,當前版本:2.3.1,最新版本:2.3.2,安裝包大小1.00MB,是否下載安裝?");
            driver().tapAlertButton("是");
            // The newer build is the one case that opens a link, so the count is exactly 1.
            EXPECT_EQ(hv::Application::shared().openedURLs().size(), 1u);
        }
    }
}

TEST_F(PreferenceTableViewControllerTest, VersionRowOfflineAndWhileChecking) {
    ASSERT_NO_FATAL_FAILURE(open());
    setNetwork(0);
    ASSERT_TRUE(driver().tapRow(hv::Driver::Target(), 0, 5));
    EXPECT_TRUE(containsOverlay("網絡不給力！"));
    // Offline the row answers on the spot and sends no request.
    EXPECT_TRUE(sent(kVersionPath).empty());

    setNetwork(2);
    // The delay of 0.3 seconds keeps the first check pending, so the second tap falls within it.
    server().answer("POST", "/vlhb/" + std::string(kVersionPath), 200, hv::Json{{"appVersionCode", 231}},
                    hv::Seconds(0.3));
    ASSERT_TRUE(driver().tapRow(hv::Driver::Target(), 0, 5));
    // A false result means the row did not take the tap; the single request counted after settling
    // confirms it.
    EXPECT_FALSE(driver().tapRow(hv::Driver::Target(), 0, 5));  // the cell takes no touches meanwhile
    settle();
    EXPECT_EQ(sent(kVersionPath).size(), 1u);
    EXPECT_TRUE(driver().tapRow(hv::Driver::Target(), 0, 5));  // touchable again
    settle();
    EXPECT_EQ(sent(kVersionPath).size(), 2u);
}

TEST_F(PreferenceTableViewControllerTest, RecommendingTheApp) {
    setenv("HV_SHARE_KEY", "0123456789abcdef01234567", 1);
    setenv("HV_APP_WEB_HOST", "apps.campus.example", 1);
    // The configuration is read again only after both variables are set, and before the page opens
    // and builds its share content.
    AppConfig::reload();
    hv::ShareMenu::shared().setAppKey("0123456789abcdef01234567");
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(driver().tapRow(hv::Driver::Target(), 0, 4));
    // The kit's sheet reads as on a phone set to Chinese.
    const std::string screen = driver().screen();
    // The bracketed numbers are part of the compared text, so a change in how the driver numbers
    // its controls also fails here.
    EXPECT_NE(screen.find("sheet: 分享到\n  [9] 短信\n  [10] 新浪微博\n  [11] 微信好友\n  [12] 微信朋友圈\n  [13] 人人网\n"
                          "  [14] 取消\n"),
              std::string::npos)
        << screen;
    auto& targets = hv::ShareMenu::shared().defaultData().targets;
    EXPECT_EQ(targets["wxsession"].title, "嵐舟之家分享");
    // The link for the timeline uses https, while the text for SMS below carries the same address
    // with http.
    EXPECT_EQ(targets["wxtimeline"].url, "https://apps.campus.example/vlhb/appDownload.jsp");

    // SMS gets the text with the plain address; success shows the message.
    ASSERT_TRUE(driver().tap("短信"));
    auto alerts = hv::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(),
              "嵐舟之家，鳳陵澄岳員工的專屬App，點擊網址進入下載頁面！http://apps.campus.example/vlhb/appDownload.jsp");
    // This button in the kit's alert completes the share, and the page answers with its own
    // overlay.
    ASSERT_TRUE(driver().tap("分享"));
    EXPECT_TRUE(containsOverlay("已分享!"));

    // A failed share shows nothing.
    hv::ProgressOverlay::hideAllHUDsForView(window, false);
    ASSERT_TRUE(driver().tapRow(hv::Driver::Target(), 0, 4));
    ASSERT_TRUE(driver().tap("微信好友"));
    EXPECT_NE(hv::AlertView::visibleAlerts()[0]->message().find("快下載使用吧"), std::string::npos);
    // The caption has to match the button exactly, including the simplified character it ends
    // with.
    ASSERT_TRUE(driver().tap("分享失败"));
    EXPECT_TRUE(overlayTexts().empty());
}

TEST_F(PreferenceTableViewControllerTest, AboutPageShowsTheVersionName) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(driver().tapRow(hv::Driver::Target(), 0, 6));
    // Lets the push finish before the top of the stack is read.
    settle();
    auto about = std::dynamic_pointer_cast<AboutUsViewController>(page->navigationController()->topViewController());
    ASSERT_TRUE(about);
    // Shows the version name 2.3.1, not the build number that the version check compares.
    EXPECT_EQ(about->versonLabel.lock()->text(), "For iOS V2.3.1");
}

}  // namespace
