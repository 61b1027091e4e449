#include "shell/AppLaunch.h"

#include <cstdint>
#include <vector>

#include "core/AppDelegate.h"
#include "frame/AppModules.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Device.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"

namespace hv::shell {

namespace {

// The push service's token for this phone: 32 bytes, the same for one app home at every
// start, as a phone's token is for one installation.
std::vector<std::uint8_t> standInDeviceToken() {
    const std::string hex = sha256Hex("push:" + Device::identifierForVendor());
    std::vector<std::uint8_t> token;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) token.push_back(std::uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return token;
}

}  // namespace

void launchApp() {
    appRegisterAll();
    Application::shared().launch(AppDelegate::sharedPtr(), "Main");
    // The push service answers a registration a moment after the launch.
    if (Application::shared().isRegisteredForRemoteNotifications())
        RunLoop::main().post([] { Application::shared().deliverDeviceToken(standInDeviceToken()); });
}

void shutdownApp() {
    Application::shared().shutdown();
    AppDelegate::resetForTesting();
    HttpClient::shared().shutdown();
    BackgroundQueue::shared().waitIdle();
    RunLoop::main().reset();
    NotificationCenter::defaultCenter().removeAll();
}

}  // namespace hv::shell
