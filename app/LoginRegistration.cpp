#include "app/AppConfig.h"
#include "app/AppRegistration.h"
#include "app/AppServices.h"
#include "app/LoginViewController.h"
#include "platform/services/SmsVerification.h"
#include "platform/ui/Storyboard.h"

void registerLoginScreens() {
    hv::Storyboard::registerController(LoginViewController::kStoryboard, LoginViewController::kIdentifier,
                                       [] { return std::make_shared<LoginViewController>(); });

    // The SMS-verification client takes its keys with the other service keys; without
    // them it stays unregistered and its route reports an error.
    auto& services = AppServices::shared();
    auto previousKeys = services.registerServiceKeys;
    services.registerServiceKeys = [previousKeys] {
        if (previousKeys) previousKeys();
        const auto& config = AppConfig::shared();
        if (config.smsAppKey && config.smsAppSecret)
            hv::SmsVerification::shared().registerApp(*config.smsAppKey, *config.smsAppSecret);
    };
}
