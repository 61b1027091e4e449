/*
 * Asks the server for the latest build and offers the install link when it is higher than the
 * running one. There are two ways in: checkNewVersionForApp answers with an alert, while entering
 * the background leads to a local notification, at most about once a day unless debug is set. Both
 * use the same request and the same comparison, and both end in openUpdateUrl when the person
 * agrees. The time of the last reminder is kept in the user defaults, so the daily limit survives
 * a restart.
 */
#include "frame/settings/AppVersionAgent.h"

#include <cctype>
#include <cstdlib>

#include "core/AppConfig.h"
#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Application.h"
#include "platform/ui/LocalNotification.h"

namespace {

constexpr double kDaySeconds = 86400;
constexpr double kNotificationDelaySeconds = 5;

// Turns bytes into megabytes by dividing twice by 1024: 52428800 bytes become 50.
std::string packageSize(double bytes) { return MixUtil::megabytesText(bytes / 1024 / 1024); }

double nowSince1970() {
    auto wall = hv::Clock::current()->wallNow();
    return std::chrono::duration<double>(wall.time_since_epoch()).count();
}

}  // namespace

std::shared_ptr<AppVersionAgent> AppVersionAgent::sharedAgent() {
    // A function-local static is made once, even when first asked from two threads.
    static std::shared_ptr<AppVersionAgent> agent = [] {
        std::shared_ptr<AppVersionAgent> a(new AppVersionAgent());
        // Must follow the construction of the shared pointer: inside the constructor
        // weak_from_this would still be empty, and the observer is registered with it.
        a->observeBackground();
        return a;
    }();
    return agent;
}

// The link is built once here and reused for every later opening.
AppVersionAgent::AppVersionAgent() : updateMeUrl_(installLink()) {}

AppVersionAgent::~AppVersionAgent() {
    if (backgroundObserver_) hv::NotificationCenter::defaultCenter().removeObserver(backgroundObserver_);
}

void AppVersionAgent::observeBackground() {
    backgroundObserver_ = hv::NotificationCenter::defaultCenter().addObserver(
        hv::kApplicationDidEnterBackgroundNotification,
        hv::guarded(this, [this](const hv::Notification&) {
            showUpgradeNotification();
        }),
        weak_from_this());
}

std::string AppVersionAgent::installLink() {
    return "itms-services://?action=download-manifest&url=" +
           AppConfig::shared().appWebAddress("https", "/vlhb/resources/download/app/VelanHarbor.plist");
}

// Reads the leading whole number of a text and ignores what follows: " 42b" gives 42 and "1.2.3"
// gives 1. Text that doesn't begin with a number, such as "v3" or an empty string, gives 0, which
// isNewer takes as unknown.
long long AppVersionAgent::buildNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // A sign alone is not a number, so a digit must come next.
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    return std::strtoll(text.c_str() + start, nullptr, 10);
}

// Equal builds are not newer, and 0 on either side means the number is unknown: "120" against 121
// is true, "120" against 120 or 0 is false.
bool AppVersionAgent::isNewer(const std::string& appBuild, long long serverBuild) {
    long long app = buildNumber(appBuild);
    return app != 0 && serverBuild != 0 && serverBuild > app;
}

std::string AppVersionAgent::alertMessage(const VersionInfo& info) {
    return hv::format("有新版本可用,當前版本:%@,最新版本:%@,安裝包大小%@MB,是否下載安裝?", AppDelegate::shortVersion(),
                      info.appVersion, packageSize(info.apkSize));
}

void AppVersionAgent::showUpgradeAlert(const VersionInfo& info, std::weak_ptr<hv::AlertViewDelegate> delegate) {
    auto alert = std::make_shared<hv::AlertView>("嵐舟之家", alertMessage(info), std::move(delegate), "是",
                                                 std::vector<std::string>{"否"});
    alert->show();
}

ServerRequest AppVersionAgent::versionRequest() {
    ServerRequest request = ServerRequest::post("login/queryIVersion.action");
    request.withToken(false);
    return request;
}

// The build number falls back to 0, so an answer without it never leads to an offer.
AppVersionAgent::VersionInfo AppVersionAgent::versionInfoFrom(const hv::Json& answer) {
    VersionInfo info;
    info.appVersionCode = hv::jsonInt(answer, "appVersionCode", 0);
    info.appVersion = hv::jsonText(answer, "appVersion");
    info.apkSize = hv::jsonDouble(answer, "apkSize", 0);
    return info;
}

void AppVersionAgent::checkNewVersionForApp() {
    currentVersion_ = AppDelegate::buildVersion();
    versionRequest()
        .send(this,
              [this](const hv::Json& answer) {
                  auto info = versionInfoFrom(answer);
                  newVersion_ = info.appVersionCode;
                  newVersionDesc_ = info.appVersion;
                  // The agent passes itself as the delegate, so the answer to the alert arrives in
                  // clickedButtonAtIndex.
                  if (isNewer(currentVersion_, info.appVersionCode)) showUpgradeAlert(info, weak_from_this());
              })
        .orElse([](const hv::HttpError&) { HV_LOG("獲取版本號失敗！"); });
}

// Decides whether a reminder may be sent now, and records the time when it may. A call that
// returns true therefore uses up the day, whatever the server answers afterwards; with debug set
// nothing is checked or recorded.
bool AppVersionAgent::conditionHasBeenMet() {
    if (debug) return true;
    auto& defaults = hv::UserDefaults::standard();
    double last = defaults.doubleForKey(kLastNotificationDateKey);
    double now = nowSince1970();
    if (last <= 0) {
        // The first background entry only starts the clock: the first reminder
        // comes a day later at the earliest.
        defaults.setDouble(kLastNotificationDateKey, now);
        defaults.synchronize();
        return false;
    }
    // With a last time of 1000, a call at 87399 is still too early and one at 87400 passes.
    if (now - last < kDaySeconds) return false;
    // Tested before the time is stored, so going to the background without a network doesn't use
    // up the day's reminder.
    if (AppDelegate::shared().netWorkStatus < 1) return false;
    defaults.setDouble(kLastNotificationDateKey, now);
    defaults.synchronize();
    return true;
}

// The limit is checked before anything is sent, so most trips to the background within a day cost
// no request.
void AppVersionAgent::showUpgradeNotification() {
    if (!conditionHasBeenMet()) return;
    currentVersion_ = AppDelegate::buildVersion();
    versionRequest()
        .send(this,
              [this](const hv::Json& answer) {
                  auto info = versionInfoFrom(answer);
                  newVersion_ = info.appVersionCode;
                  newVersionDesc_ = info.appVersion;
                  if (!isNewer(currentVersion_, info.appVersionCode)) return;
                  hv::LocalNotification note;
                  // The notification is due five seconds after the answer arrives, not after the
                  // app left the screen.
                  note.fireDate = hv::Clock::current()->wallNow() + std::chrono::duration_cast<hv::WallTime::duration>(
                                                                        hv::Seconds(kNotificationDelaySeconds));
                  note.timeZone = hv::TimeZone::device().name();
                  note.alertBody = hv::format("有新版本可用, 當前版本: %@, 新版本: %@,安裝包大小:%@MB,請點擊更新.",
                                              AppDelegate::shortVersion(), info.appVersion, packageSize(info.apkSize));
                  // This text doubles as the mark by which upgradeAppWithNotification recognizes
                  // its own notification.
                  note.alertAction = kUpdateAction;
                  hv::Application::shared().scheduleLocalNotification(std::move(note));
              })
        .orElse([](const hv::HttpError&) { HV_LOG("獲取版本號失敗！"); });
}

void AppVersionAgent::upgradeAppWithNotification(const hv::LocalNotification& notification) {
    // Notifications with another action belong to someone else and are left untouched.
    if (notification.alertAction != kUpdateAction) return;
    hv::Application::shared().cancelLocalNotification(notification);
    openUpdateUrl();
}

void AppVersionAgent::openUpdateUrl() { hv::Application::shared().openURL(updateMeUrl_); }

void AppVersionAgent::clickedButtonAtIndex(hv::AlertView&, int buttonIndex) {
    // Index 0 is "是", the first button given in showUpgradeAlert; "否" does nothing.
    if (buttonIndex == 0) openUpdateUrl();
}
