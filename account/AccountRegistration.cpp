/*
 * Makes the account screens, the gesture lock and the SMS-verification keys known to the rest of
 * the app. registerAccount fills shared tables with factories, segues and callbacks; it makes no
 * screen itself, as that waits until a factory is called. It has to run before anything looks
 * these entries up.
 */
#include "account/AccountRegistration.h"

#include "account/LoginViewController.h"
#include "account/AgreementViewController.h"
#include "account/RegisterTableViewController.h"
#include "account/UpdatePasswdTableViewController.h"
#include "account/lock/GestureLockResultDelegate.h"
#include "account/lock/GestureLockViewController.h"
#include "core/AppConfig.h"
#include "core/AppServices.h"
#include "platform/services/SmsVerification.h"
#include "platform/ui/Storyboard.h"

void registerAccount() {
    using hv::Storyboard;
    const std::string mine = LoginViewController::kStoryboard;
    Storyboard::registerController(mine, LoginViewController::kIdentifier,
                                   [] { return std::make_shared<LoginViewController>(); });
    Storyboard::registerController(mine, "register", [] { return std::make_shared<RegisterTableViewController>(); });
    Storyboard::registerController(mine, "protocalCon", [] { return std::make_shared<AgreementViewController>(); });
    Storyboard::registerController(mine, "updatePasswd",
                                   [] { return std::make_shared<UpdatePasswdTableViewController>(); });
    // The login screen's two links: a new account, a forgotten password.
    Storyboard::registerSegue(mine, LoginViewController::kIdentifier, "register", "register",
                              hv::StoryboardSegue::Kind::Push);
    Storyboard::registerSegue(mine, LoginViewController::kIdentifier, "updatePasswd", "updatePasswd",
                              hv::StoryboardSegue::Kind::Push);

    auto& services = AppServices::shared();
    // Each call makes a new controller with its type and delegate already set, so the caller gets
    // a finished screen through the base type and needs no gesture lock header.
    services.makeLockViewController = [](int type, std::shared_ptr<GestureLockResultDelegate> delegate) {
        auto vc = std::make_shared<GestureLockViewController>();
        vc->nLockViewType = type;
        vc->lockDelegate = delegate;
        return std::static_pointer_cast<hv::ViewController>(vc);
    };
    // The SMS-verification client takes its keys with the other service keys; without
    // them it stays unregistered and its route reports an error.
    services.registerServiceKeys.push_back([] {
        // The configuration is read when the callback runs, not during registerAccount, so it may
        // be filled in between. Both values must be present; one alone registers nothing.
        const auto& config = AppConfig::shared();
        if (config.smsAppKey && config.smsAppSecret)
            hv::SmsVerification::shared().registerApp(*config.smsAppKey, *config.smsAppSecret);
    });
}
