#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/core/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Application.h"

namespace hv {
class Reachability;
class Window;
class ViewController;
}  // namespace hv
class GestureLockResultDelegate;

// The application delegate and the one holder of app-wide configuration and session
// state: the server's base URLs, the cache folders, the token's user-defaults key, the
// network state, the login flag and the logged-in employee. It runs the launch, builds
// the four-tab frame 3.0 s later, restores the session from the stored token, tracks
// the server's reachability and turns pushes into the Mine tab's badge.
class AppDelegate : public hv::ApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    AppDelegate();
    ~AppDelegate() override;

    // The running app's delegate (made on first use; `Application::launch` runs it).
    static AppDelegate& shared();
    static std::shared_ptr<AppDelegate> sharedPtr();
    // Drops the shared delegate (tests).
    static void resetForTesting();

    // ---- configuration and session (names as the rest of the app reads them) ----
    // `window` comes from the application delegate base.
    std::string baseUrlStr;
    std::string baseImgUrlStr;
    std::string baseDownLoadPathStr;
    std::string baseUrlStrKvtImg;
    std::string cacheDirectory;
    std::string cacheCloudDirectory;
    std::string currentTokenKey;
    std::string hostName;
    std::shared_ptr<hv::Reachability> hostReachability;
    long long netWorkStatus = 0;
    std::optional<std::string> userNo;
    std::optional<std::string> deviceToken;
    std::string ownToTestDept;
    bool noImage = false;
    bool needReLoadAnnounceMenu = false;
    bool gesturePwdOpen = true;
    std::shared_ptr<hv::ViewController> lockVc;  // the gesture-lock screen last presented

    bool isLogined() const { return logined_; }
    void setLogined(bool v) { logined_ = v; }
    bool isNoImage() const { return noImage; }
    bool isNeedReLoadAnnounceMenu() const { return needReLoadAnnounceMenu; }

    // ---- application delegate ----
    bool didFinishLaunching(hv::Application& app, const hv::Json& options) override;
    void didRegisterForRemoteNotifications(hv::Application& app, const std::vector<std::uint8_t>& token) override;
    void didReceiveRemoteNotification(hv::Application& app, const hv::Json& userInfo,
                                      std::function<void(hv::BackgroundFetchResult)> completion) override;
    void didReceiveLocalNotification(hv::Application& app, const hv::LocalNotification& notification) override;
    void didEnterBackground(hv::Application& app) override;
    void willTerminate(hv::Application& app) override;

    // ---- operations ----
    void initApp();
    // The server's addresses and the token's key from the configuration: the launch's
    // set-up, also used by screens shown without a launch (tests).
    void configureAddresses();
    void login();
    void updateReachabilityStatus(hv::Reachability& monitor);
    // Presents the gesture lock (0 check, 1 create, 2 modify) from the window's root.
    void showGestureLockViewController(int type, std::shared_ptr<GestureLockResultDelegate> lockDelegate);
    // The device token as the server gets it: the bytes' description without "<" ">".
    static std::string deviceTokenText(const std::vector<std::uint8_t>& token);
    // Longest wait for the learning downloads to stop when going to the background.
    static inline double backgroundWaitSeconds = 10.0;

    // Ends the session on this device: not logged in; "userInfo" and the token removed
    // from user defaults. The user number stays (the login screen pre-fills it).
    void logOutLocally();
    // Stores the session of a successful login or token check.
    void storeLoggedInUser(const hv::Json& loginUserInfo, const std::string& ownToTestDeptText);

    // Ties this phone's push device token to the session's employee (with the session's
    // token, as the server ties a device to the session's own employee only); the answer
    // is logged.
    void reportDeviceToken(const std::string& userNoText, const std::string& token);

    // The app's version name and build number (shown on several screens).
    static std::string shortVersion();
    static std::string buildVersion();

private:
    void runSessionChecks();
    void reachabilityChanged();
    bool logined_ = false;
    bool checksPending_ = false;  // offline when the frame was built: check once online
    std::uint64_t reachabilityObserver_ = 0;
};
