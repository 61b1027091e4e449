/*
 * Makes the registration, agreement and password-reset pages available in the "Mine" storyboard
 * and links the login page to the first and last of them.
 */
#include "app/AppRegistration.h"
#include "app/ProtocalViewController.h"
#include "app/RegisterTableViewController.h"
#include "app/UpdatePasswdTableViewController.h"
#include "platform/ui/Storyboard.h"

void registerAccountFormScreens() {
    using hv::Storyboard;
    // The segues below name their destinations by these identifiers, so the texts must stay equal.
    // Each call of a factory makes a fresh controller.
    Storyboard::registerController("Mine", "register", [] { return std::make_shared<RegisterTableViewController>(); });
    Storyboard::registerController("Mine", "protocalCon", [] { return std::make_shared<ProtocalViewController>(); });
    Storyboard::registerController("Mine", "updatePasswd",
                                   [] { return std::make_shared<UpdatePasswdTableViewController>(); });
    // The login screen's two links: a new account, a forgotten password.
    Storyboard::registerSegue("Mine", "Login", "register", "register", hv::StoryboardSegue::Kind::Push);
    Storyboard::registerSegue("Mine", "Login", "updatePasswd", "updatePasswd", hv::StoryboardSegue::Kind::Push);
}
