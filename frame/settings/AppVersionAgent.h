#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/AlertView.h"

namespace hv {
struct LocalNotification;
}  // namespace hv
class ServerRequest;

// Looks for newer builds of the app, which is installed outside any store: asks the
// server at every start, offers the install link in an alert, and at most once a day
// schedules a local notification about a newer build when the app goes to the
// background. One agent for the whole run.
class AppVersionAgent : public hv::AlertViewDelegate, public std::enable_shared_from_this<AppVersionAgent> {
public:
    // What the server says about its newest build.
    struct VersionInfo {
        long long appVersionCode = 0;
        std::string appVersion;
        double apkSize = 0;  // bytes
    };

    static std::shared_ptr<AppVersionAgent> sharedAgent();
    ~AppVersionAgent() override;

    // While on, the once-a-day test always passes.
    bool debug = false;

    void checkNewVersionForApp();
    void showUpgradeNotification();
    bool conditionHasBeenMet();
    // Opens the install link for the agent's own notification (action "更新").
    void upgradeAppWithNotification(const hv::LocalNotification& notification);
    // Hands the install link to the system.
    void openUpdateUrl();
    const std::string& updateMeUrl() const { return updateMeUrl_; }

    // The first button ("是") opens the install link.
    void clickedButtonAtIndex(hv::AlertView& alert, int buttonIndex) override;

    // ---- shared with the settings page ----
    // The version question (POST "login/queryIVersion.action", no token), and its answer.
    static ServerRequest versionRequest();
    static VersionInfo versionInfoFrom(const hv::Json& answer);
    // The integer value of a build number text: leading blanks, a sign and digits;
    // 0 when it does not begin with a number.
    static long long buildNumber(const std::string& text);
    // A newer build exists: the server's number is greater and neither is 0.
    static bool isNewer(const std::string& appBuild, long long serverBuild);
    // The offer shown in the alert.
    static std::string alertMessage(const VersionInfo& info);
    // Shows the offer with the given delegate (its first button installs).
    static void showUpgradeAlert(const VersionInfo& info, std::weak_ptr<hv::AlertViewDelegate> delegate);
    static std::string installLink();

    static constexpr const char* kLastNotificationDateKey = "lastNotificationDate";
    static constexpr const char* kUpdateAction = "更新";

private:
    AppVersionAgent();
    void observeBackground();

    std::string updateMeUrl_;
    std::string currentVersion_;
    long long newVersion_ = 0;
    std::string newVersionDesc_;
    std::uint64_t backgroundObserver_ = 0;
};
