#include "shell/AppLaunch.h"

#include "app/core/AppDelegate.h"
#include "app/frame/AppModules.h"
#include "platform/ui/Application.h"

namespace hv::shell {

void launchApp() {
    appRegisterAll();
    Application::shared().launch(AppDelegate::sharedPtr(), "Main");
}

}  // namespace hv::shell
