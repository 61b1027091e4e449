#include "shell/AppLaunch.h"

#include "core/AppDelegate.h"
#include "frame/AppModules.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"

namespace hv::shell {

void launchApp() {
    appRegisterAll();
    Application::shared().launch(AppDelegate::sharedPtr(), "Main");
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
