#include "shell/AppLaunch.h"

#include "app/AppDelegate.h"
#include "app/AppRegistration.h"
#include "platform/ui/Application.h"

namespace hv::shell {

void launchApp() {
    appRegisterAll();
    Application::shared().launch(AppDelegate::sharedPtr(), "Main");
}

}  // namespace hv::shell
