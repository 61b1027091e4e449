/*
 * Keeps one root controller's view at the bottom of the window and tells controllers when they
 * appear or disappear. Root changes and showing the window share `visible_`: a root set earlier
 * gets its appearance calls from `makeKeyAndVisible`, one set later gets them at once.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"

namespace hv {

Window::Window() : Window(Screen::bounds()) {}

// Any window may hold text inputs, so the keyboard starts watching with the first one.
Window::Window(Rect frame) : View(frame) { Keyboard::install(); }

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> vc) {
    if (vc == root_) return;
    // `old` keeps the previous controller alive until its transition has ended, after `root_`
    // already names the new one.
    auto old = root_;
    root_ = std::move(vc);
    if (old && visible_) old->beginAppearanceTransition(false, false);
    // The view is removed only if it is loaded and still sits here; another parent may have taken
    // it.
    if (old && old->isViewLoaded() && old->view()->superview() == this) old->view()->removeFromSuperview();
    if (root_) {
        ViewPtr v = root_->view();
        v->setFrame(bounds());
        insertSubview(v, 0);
        if (visible_) root_->beginAppearanceTransition(true, false);
    }
    if (old && visible_) old->endAppearanceTransition();
    if (root_ && visible_) root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    Application::shared().makeKeyWindow(self);
    setHidden(false);
    // A repeated call makes the window key and unhides it again, but sends the root no second
    // appearance.
    if (visible_) return;
    visible_ = true;
    if (root_) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

ViewController* Window::topViewController() const {
    ViewController* vc = root_.get();
    while (vc) {
        // A presented screen covers tabs and stacks, so it is followed first; a controller
        // presenting itself would loop forever.
        if (ViewController* presented = vc->presentedViewController(); presented && presented != vc) {
            vc = presented;
        } else if (auto* tab = dynamic_cast<TabBarController*>(vc); tab && tab->selectedViewController()) {
            vc = tab->selectedViewController().get();
        } else if (auto* nav = dynamic_cast<NavigationController*>(vc); nav && nav->topViewController()) {
            vc = nav->topViewController().get();
        } else {
            break;
        }
    }
    return vc;
}

Responder* Window::nextResponder() const { return &Application::shared(); }

}  // namespace hv
