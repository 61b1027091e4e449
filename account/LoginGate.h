#pragma once
#include <memory>
#include <string>

namespace hv {
class ViewController;
}
class LoginViewController;

// The way a page that needs a login sends the user through the login screen: it opens
// "Login" with the page as its delegate, remembers what the page wanted (an entry
// code of the page's own), and, in the page's `backAndSkip`, takes the login screen
// off so that the page can resume the entry. The page must be a
// `LoginViewControllerDelegate`.
class LoginGate {
public:
    // The login screen, made on first use (or after `renew`) with `page` as its delegate.
    std::shared_ptr<LoginViewController> screen(hv::ViewController& page);
    // The next opening makes a fresh login screen.
    void renew() { screen_.reset(); }
    // Remembers `entry` and pushes the login screen on the page's navigation
    // controller; false when there is no screen or no navigation controller.
    bool open(hv::ViewController& page, std::string entry);

    // What the page wanted when it last opened the gate (or remembered otherwise).
    const std::string& entry() const { return entry_; }
    void remember(std::string entry) { entry_ = std::move(entry); }

    // For `backAndSkip`: the login screen leaves its navigation controller, without
    // animation, when it is on top.
    static void leave(LoginViewController& login);

    // For a page of no use without a login, called as it appears: the first time it
    // appears logged out the login screen opens over it; appearing again still logged
    // out (the person backed out of the login) it leaves for the page below rather than
    // asking again. True while nobody is logged in: the page waits.
    bool holdUntilLoggedIn(hv::ViewController& page, std::string entry = {});
    // The same where the page has its own test of the login (a stored member, say).
    bool holdUnlessLoggedIn(bool loggedIn, hv::ViewController& page, std::string entry = {});

private:
    std::shared_ptr<LoginViewController> screen_;
    std::string entry_;
    bool asked_ = false;
};
