#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/View.h"

namespace hv {

class Window;

// Posted (object: the application) after the delegate heard that the app entered
// the background.
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
// Posted (object: the application) after the delegate heard that the app is about to
// leave the active state, and that it became active again.
inline constexpr const char* kApplicationWillResignActiveNotification = "ApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";

// The running app: its windows, its delegate and the system services the app calls
// (remote-notification registration, opening URLs, the icon badge, local
// notifications). There is nothing behind the services here: calls are recorded so
// that tests and the shell can show them, and the events that the system would
// deliver are raised by the methods at the bottom.
class Application : public Responder {
public:
    // Made on first use and never destroyed: what is released late at exit may
    // still reach it. The program ends the app with `shutdown`.
    static Application& shared();
    // Forgets windows, delegate, shown dialogs and recorded calls (between tests).
    void resetForTesting();
    // Ends the app: tells the delegate it terminates, then releases the windows (and
    // so every screen), shown dialogs and the delegate while the services they
    // unregister from still stand.
    void shutdown();

    // Sets the delegate and runs its launch. With a storyboard name, first makes the
    // window the way a main storyboard does (the storyboard's initial controller as
    // root, given to the delegate's `window`), and shows it after the launch returns.
    bool launch(std::shared_ptr<ApplicationDelegate> delegate, const std::string& mainStoryboard = {},
                const Json& options = nullptr);
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> d) { delegate_ = std::move(d); }

    // Windows in order of level, then of showing; the last one is on top.
    const std::vector<std::shared_ptr<Window>>& windows() const { return windows_; }
    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    void makeKeyWindow(const std::shared_ptr<Window>& window);
    void removeWindow(const Window* window);

    // Sends a named action to `target`, or, with none, up the responder chain from the
    // first responder (from the key window when nothing is first responder).
    bool sendAction(const std::string& action, Responder* target, Responder* sender);

    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int n) { badge_ = n; }

    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const { return !url.empty(); }
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    // Notification types: bit 0 badge, bit 1 sound, bit 2 alert.
    void registerUserNotificationSettings(int types) { notificationTypes_ = types; }
    int userNotificationTypes() const { return notificationTypes_; }
    void registerForRemoteNotifications() { registeredRemote_ = true; }
    bool isRegisteredForRemoteNotifications() const { return registeredRemote_; }

    void scheduleLocalNotification(LocalNotification n) { scheduled_.push_back(std::move(n)); }
    void cancelAllLocalNotifications() { scheduled_.clear(); }
    // Cancels the scheduled notifications that say the same (body and action).
    void cancelLocalNotification(const LocalNotification& n);
    const std::vector<LocalNotification>& scheduledLocalNotifications() const { return scheduled_; }

    enum class StatusBarStyle { Default, LightContent };
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle s) { statusBarStyle_ = s; }

    enum class State { Active, Inactive, Background };
    State applicationState() const { return state_; }

    // Events the system would deliver.
    void becomeActive();
    void resignActive();
    void enterBackground();      // resigns active first when active
    void enterForeground();
    void terminate();
    void deliverDeviceToken(const std::vector<std::uint8_t>& token);
    void failToRegisterForRemoteNotifications(const std::string& error);
    void receiveRemoteNotification(const Json& userInfo, std::function<void(BackgroundFetchResult)> completion = {});
    void receiveLocalNotification(const LocalNotification& n);

    Responder* nextResponder() const override { return delegate_.get(); }

private:
    Application() = default;
    std::shared_ptr<ApplicationDelegate> delegate_;
    std::vector<std::shared_ptr<Window>> windows_;
    std::weak_ptr<Window> keyWindow_;
    int badge_ = 0;
    std::vector<std::string> openedURLs_;
    int notificationTypes_ = 0;
    bool registeredRemote_ = false;
    std::vector<LocalNotification> scheduled_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    State state_ = State::Inactive;
};

}  // namespace hv
