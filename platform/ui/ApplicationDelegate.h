#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/View.h"

namespace hv {

class Application;
class Window;

enum class BackgroundFetchResult { NewData, NoData, Failed };

// The app's side of the application: launch, state changes and notifications.
// Every operation is optional. It is a responder, the last one of the chain.
class ApplicationDelegate : public Responder {
public:
    ~ApplicationDelegate() override = default;

    virtual bool didFinishLaunching(Application& app, const Json& options) { return true; }
    virtual void didBecomeActive(Application& app) {}
    virtual void willResignActive(Application& app) {}
    virtual void didEnterBackground(Application& app) {}
    virtual void willEnterForeground(Application& app) {}
    virtual void willTerminate(Application& app) {}
    virtual void didRegisterForRemoteNotifications(Application& app, const std::vector<std::uint8_t>& deviceToken) {}
    virtual void didFailToRegisterForRemoteNotifications(Application& app, const std::string& error) {}
    // The completion must be called once the notification is handled.
    virtual void didReceiveRemoteNotification(Application& app, const Json& userInfo,
                                              std::function<void(BackgroundFetchResult)> completion) {
        if (completion) completion(BackgroundFetchResult::NoData);
    }
    virtual void didReceiveLocalNotification(Application& app, const LocalNotification& notification) {}

    // The app's main window, set before launch when a main storyboard is given.
    std::shared_ptr<Window> window;
};

}  // namespace hv
