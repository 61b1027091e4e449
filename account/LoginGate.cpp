/*
 * Keeps one login screen for a page and moves it on and off the page's navigation stack, along
 * with the entry to resume and a flag that limits how often the user is asked.
 */
#include "account/LoginGate.h"

#include "account/LoginViewController.h"
#include "core/AppDelegate.h"
#include "core/Navigator.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"

std::shared_ptr<LoginViewController> LoginGate::screen(hv::ViewController& page) {
    if (screen_) return screen_;
    screen_ = Navigator::make<LoginViewController>(LoginViewController::kStoryboard, LoginViewController::kIdentifier);
    if (!screen_) return nullptr;
    // The delegate is set only at creation, so a later call with another page keeps the first one
    // until renew.
    screen_->setDelegate(std::dynamic_pointer_cast<LoginViewControllerDelegate>(page.shared_from_this()));
    return screen_;
}

bool LoginGate::open(hv::ViewController& page, std::string entry) {
    // Stored before the checks, so the entry is kept even when nothing can be pushed.
    entry_ = std::move(entry);
    auto login = screen(page);
    auto* nav = page.navigationController();
    if (!login || !nav) return false;
    nav->pushViewController(login, true);
    return true;
}

void LoginGate::leave(LoginViewController& login) {
    auto* nav = login.navigationController();
    if (nav && nav->topViewController().get() == &login) nav->popViewControllerAnimated(false);
}

bool LoginGate::holdUntilLoggedIn(hv::ViewController& page, std::string entry) {
    return holdUnlessLoggedIn(AppDelegate::shared().isLogined(), page, std::move(entry));
}

bool LoginGate::holdUnlessLoggedIn(bool loggedIn, hv::ViewController& page, std::string entry) {
    // A later logout asks again.
    if (loggedIn) {
        asked_ = false;
        return false;
    }
    if (asked_) {
        if (auto* nav = page.navigationController()) nav->popViewControllerAnimated(true);
        return true;
    }
    // Set before the push: the next logged-out appearance takes the branch above and pops the
    // page.
    asked_ = true;
    open(page, std::move(entry));
    return true;
}
