/*
 * Holds the state of the running app and turns life-cycle events into calls on the delegate. Each
 * change is stored in state_ first and then told to the delegate; becoming active, resigning and
 * entering the background are also posted as notifications. The list owns the windows, while the
 * key window is only a weak reference. shutdown must notify the delegate before the reset drops
 * it.
 */
#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace hv {

Application& Application::shared() {
    static Application& app = *new Application();
    return app;
}

void Application::resetForTesting() {
    // Screens released below may call back into the application: it is already empty.
    auto delegate = std::move(delegate_);
    auto windows = std::move(windows_);
    delegate_.reset();
    windows_.clear();
    keyWindow_.reset();
    badge_ = 0;
    openedURLs_.clear();
    notificationTypes_ = 0;
    registeredRemote_ = false;
    scheduled_.clear();
    statusBarStyle_ = StatusBarStyle::Default;
    state_ = State::Inactive;
    AlertView::dismissAllForTesting();
    ActionSheet::dismissAllForTesting();
    // Until here the locals kept the screens alive while the dialogs were dismissed. A window that
    // the delegate also holds in its window field lives on until the delegate is released.
    windows.clear();
    delegate.reset();
}

void Application::shutdown() {
    terminate();
    resetForTesting();
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const std::string& mainStoryboard,
                         const Json& options) {
    delegate_ = std::move(delegate);
    std::shared_ptr<Window> window;
    if (!mainStoryboard.empty()) {
        window = std::make_shared<Window>();
        window->setRootViewController(Storyboard::storyboardWithName(mainStoryboard)->instantiateInitialViewController());
        // Assigned before the launch call so that didFinishLaunching can already use the window.
        if (delegate_) delegate_->window = window;
    }
    // The result is only handed back: even after false the window is shown and the app becomes
    // active.
    bool ok = delegate_ ? delegate_->didFinishLaunching(*this, options) : true;
    if (window) window->makeKeyAndVisible();
    becomeActive();
    return ok;
}

void Application::makeKeyWindow(const std::shared_ptr<Window>& window) {
    if (!window) return;
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) {
        // Keep the list ordered by level; a new window goes above others of its level.
        auto at = std::find_if(windows_.begin(), windows_.end(),
                               [&](auto& w) { return w->windowLevel() > window->windowLevel(); });
        // With listed levels 0, 0, 1 a new window of level 0 goes to index 2, just before the 1. A
        // window already listed skips this and keeps its place.
        windows_.insert(at, window);
    }
    keyWindow_ = window;
}

void Application::removeWindow(const Window* window) {
    std::erase_if(windows_, [&](auto& w) { return w.get() == window; });
    // Erasing may drop the last reference, so an expired key window counts as removed too; the
    // topmost remaining window then becomes key.
    if (keyWindow_.lock().get() == window || keyWindow_.expired())
        keyWindow_ = windows_.empty() ? std::weak_ptr<Window>() : std::weak_ptr<Window>(windows_.back());
}

bool Application::sendAction(const std::string& action, Responder* target, Responder* sender) {
    // With an explicit target the chain is not tried, even when the target returns false.
    if (target) return target->handleAction(action, sender);
    Responder* start = Responder::currentFirstResponder();
    if (!start) start = keyWindow().get();
    return start && start->sendActionUpChain(action, sender);
}

bool Application::openURL(const std::string& url) {
    if (!canOpenURL(url)) return false;
    openedURLs_.push_back(url);
    HV_LOG("open URL: " + Log::excerpt(url));
    // No telephone stands behind a call: the person is told what would be dialled.
    if (url.rfind("tel:", 0) == 0) {
        const auto number = url.find_first_not_of('/', 4);
        Log::notice("dialling " + (number == std::string::npos ? std::string() : url.substr(number)));
    } else {
        // Nothing outside the app shows here: the person is told what was opened.
        Log::notice("opened " + url);
    }
    return true;
}

void Application::becomeActive() {
    if (state_ == State::Active) return;
    // Set before the calls below, so listeners read Active and a nested becomeActive returns at
    // once.
    state_ = State::Active;
    if (delegate_) delegate_->didBecomeActive(*this);
    NotificationCenter::defaultCenter().post(kApplicationDidBecomeActiveNotification, this);
}

void Application::resignActive() {
    if (state_ != State::Active) return;
    state_ = State::Inactive;
    if (delegate_) delegate_->willResignActive(*this);
    NotificationCenter::defaultCenter().post(kApplicationWillResignActiveNotification, this);
}

void Application::enterBackground() {
    // Returns at once unless Active, so an inactive app enters the background without another
    // willResignActive.
    resignActive();
    if (state_ == State::Background) return;
    state_ = State::Background;
    if (delegate_) delegate_->didEnterBackground(*this);
    NotificationCenter::defaultCenter().post(kApplicationDidEnterBackgroundNotification, this);
}

void Application::cancelLocalNotification(const LocalNotification& n) {
    // Compares text, not identity: one call removes every scheduled entry with this body and
    // action, even if other fields differ.
    std::erase_if(scheduled_, [&](const LocalNotification& s) {
        return s.alertBody == n.alertBody && s.alertAction == n.alertAction;
    });
}

void Application::enterForeground() {
    if (state_ != State::Background) return;
    state_ = State::Inactive;
    if (delegate_) delegate_->willEnterForeground(*this);
    becomeActive();
}

void Application::terminate() {
    if (delegate_) delegate_->willTerminate(*this);
}

void Application::deliverDeviceToken(const std::vector<std::uint8_t>& token) {
    if (delegate_) delegate_->didRegisterForRemoteNotifications(*this, token);
}

void Application::failToRegisterForRemoteNotifications(const std::string& error) {
    if (delegate_) delegate_->didFailToRegisterForRemoteNotifications(*this, error);
}

void Application::receiveRemoteNotification(const Json& userInfo,
                                             std::function<void(BackgroundFetchResult)> completion) {
    // The delegate takes over the duty to call the completion; without a delegate it is answered
    // here, so the caller still gets a result.
    if (delegate_)
        delegate_->didReceiveRemoteNotification(*this, userInfo, std::move(completion));
    else if (completion)
        completion(BackgroundFetchResult::NoData);
}

void Application::receiveLocalNotification(const LocalNotification& n) {
    if (delegate_) delegate_->didReceiveLocalNotification(*this, n);
}

}  // namespace hv
