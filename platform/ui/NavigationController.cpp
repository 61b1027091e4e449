/*
 * Manages a stack of screens of which only the top one's view is in the hierarchy, under a
 * navigation bar. Pushing, popping and setting the list each build a new list and pass it to
 * changeStack. That replaces the children, swaps the view if loaded, tells the tab bar controller,
 * and, when on screen, runs the appearance change and delegate calls. Screens that leave are
 * released only after that change has ended.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

namespace hv {

NavigationController::NavigationController() : bar_(std::make_shared<NavigationBar>()) {
    bar_->setNavigationController(this);
}

NavigationController::NavigationController(ViewControllerPtr root) : NavigationController() {
    if (root) replaceChildren({root});
}

// The bar is shared and may outlive its controller, so its bare back pointer is cleared.
NavigationController::~NavigationController() { bar_->setNavigationController(nullptr); }

void NavigationController::loadView() {
    auto v = std::make_shared<View>(Screen::bounds());
    v->onLayout = [this](View&) { layoutContent(); };
    v->addSubview(bar_);
    setView(v);
}

// Changes made to the stack before the view loaded skipped installTopView, so the top screen is
// put in place now.
void NavigationController::viewDidLoad() { installTopView(); }

NavigationBar& NavigationController::navigationBar() { return *bar_; }

ViewControllerPtr NavigationController::topViewController() const {
    auto& stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back();
}

// A presented screen covers the stack, so it wins over the top one.
ViewController* NavigationController::visibleViewController() const {
    if (ViewController* presented = presentedViewController()) return presented;
    return topViewController().get();
}

std::vector<ViewController*> NavigationController::appearanceChildren() const {
    if (auto top = topViewController()) return {top.get()};
    return {};
}

void NavigationController::pushViewController(ViewControllerPtr vc, bool animated) {
    if (!vc) return;
    // A copy, so the real stack stays untouched until changeStack takes the finished list.
    auto stack = viewControllers();
    if (std::find(stack.begin(), stack.end(), vc) != stack.end()) {
        HV_LOG("Pushing the same view controller instance (" + vc->debugName() + ") more than once is not supported");
        return;
    }
    stack.push_back(std::move(vc));
    changeStack(std::move(stack), animated);
}

ViewControllerPtr NavigationController::popViewControllerAnimated(bool animated) {
    auto stack = viewControllers();
    // The root is never popped; with fewer than two screens nothing changes and null comes back.
    if (stack.size() < 2) return nullptr;
    auto popped = stack.back();
    stack.pop_back();
    changeStack(std::move(stack), animated);
    return popped;
}

std::vector<ViewControllerPtr> NavigationController::popToRootViewControllerAnimated(bool animated) {
    auto& stack = viewControllers();
    if (stack.empty()) return {};
    return popToViewController(stack.front().get(), animated);
}

std::vector<ViewControllerPtr> NavigationController::popToViewController(const ViewController* vc, bool animated) {
    auto stack = viewControllers();
    auto it = std::find_if(stack.begin(), stack.end(), [&](auto& c) { return c.get() == vc; });
    if (it == stack.end()) return {};
    // Copied before the erase. With A, B, C, D and a target of B, this returns C and D and leaves
    // A and B. A target already on top returns empty without touching the stack.
    std::vector<ViewControllerPtr> popped(it + 1, stack.end());
    if (popped.empty()) return {};
    stack.erase(it + 1, stack.end());
    changeStack(std::move(stack), animated);
    return popped;
}

void NavigationController::setViewControllers(std::vector<ViewControllerPtr> list, bool animated) {
    std::vector<ViewControllerPtr> clean;
    for (auto& vc : list)
        if (vc && std::find(clean.begin(), clean.end(), vc) == clean.end()) clean.push_back(vc);
    changeStack(std::move(clean), animated);
}

void NavigationController::changeStack(std::vector<ViewControllerPtr> list, bool animated) {
    // Taken before the children are replaced, since afterwards the old top can no longer be found
    // from the stack.
    ViewControllerPtr from = topViewController();
    std::vector<ViewControllerPtr> leaving = replaceChildren(list);
    ViewControllerPtr to = topViewController();
    if (isViewLoaded()) installTopView();
    if (auto* tab = tabBarController()) tab->navigationStackDidChange(*this);

    bool onScreen = isAppearedOrAppearing();
    // Off screen there is no transition to wait for: the leaving screens are released at once, and
    // neither appearance nor delegate calls are made.
    if (!onScreen) {
        releaseLeavingChildren(leaving);
        return;
    }
    auto delegate = delegate_.lock();
    if (delegate && to) delegate->willShowViewController(*this, *to, animated);
    // A new list may keep the same top, as when only lower screens are replaced. The delegate
    // still hears of it, but no screen appears or disappears.
    bool changed = from != to;
    if (changed) {
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }
    // The completion holds strong references to the controller and both screens, so they live
    // until the transition ends. This needs the controller to be owned by a shared_ptr.
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    finishTransition(animated, [self, from, to, changed, animated, leaving = std::move(leaving)] {
        if (changed) {
            if (from) self->finishAppearance(*from);
            if (to) self->finishAppearance(*to);
        }
        self->releaseLeavingChildren(leaving);
        // Locked again because the delegate may have gone or been replaced during the transition.
        if (auto d = self->delegate_.lock(); d && to) d->didShowViewController(*self, *to, animated);
    });
}

// Ends a screen's appearance change. A screen no longer on the stack (popped, or pushed
// and popped again before its transition ended) has no say over the tab bar as it goes:
// the bar stays as the stack and the screen now on top set it (a list that hid the bar
// keeps it hidden when the screen popped from above it shows the bar as it leaves).
void NavigationController::finishAppearance(ViewController& vc) {
    auto& stack = viewControllers();
    bool gone = std::none_of(stack.begin(), stack.end(), [&vc](auto& c) { return c.get() == &vc; });
    TabBarController* tabs = tabBarController();
    // Only the selected tab's controller may restore the bar; another tab's stack must not
    // override what is on screen.
    bool ours = gone && tabs && tabs->selectedViewController().get() == this;
    // Saved first, because ending the transition can run the screen's own code, which may show or
    // hide the bar.
    bool hidden = ours && tabs->tabBar().isHidden();
    vc.endAppearanceTransition();
    // Looked up again, as that code may also have changed the tab or the controller's place in it.
    tabs = tabBarController();
    if (ours && tabs && tabs->selectedViewController().get() == this) tabs->tabBar().setHidden(hidden);
}

void NavigationController::installTopView() {
    ViewPtr root = view();
    ViewControllerPtr top = topViewController();
    // Only the top screen's view stays in the hierarchy, below the bar.
    std::vector<ViewPtr> stale;
    for (auto& sub : root->subviews())
        if (sub != bar_ && sub->owningController() && sub->owningController() != top.get()) stale.push_back(sub);
    // Removed in a second pass, because removing while walking the subviews would change the list
    // being walked.
    for (auto& sub : stale) sub->removeFromSuperview();
    if (top) {
        ViewPtr v = top->view();
        // A view already in place is not inserted again, so repeated calls only refit the layout.
        if (v->superview() != root.get()) root->insertSubviewBelow(v, bar_.get());
    }
    layoutContent();
}

void NavigationController::layoutContent() {
    // The bar can be hidden before the view exists; barHidden_ keeps the choice until the first
    // layout.
    if (!isViewLoaded()) return;
    Rect b = view()->bounds();
    bar_->setFrame(Rect(0, 0, b.width(), NavigationBar::kHeight));
    bar_->setHidden(barHidden_);
    double top = barHidden_ ? 0 : NavigationBar::kHeight;
    // In a view 568 high the screen gets y 64 and height 504, or the full 568 with the bar hidden.
    // The lower bound of 0 covers views shorter than the bar.
    if (auto vc = topViewController(); vc && vc->isViewLoaded())
        vc->view()->setFrame(Rect(0, top, b.width(), std::max(0.0, b.height() - top)));
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    barHidden_ = hidden;
    bar_->setHidden(hidden);
    layoutContent();
}

bool NavigationController::showsBackButton() const {
    auto& stack = viewControllers();
    if (stack.size() < 2) return false;
    NavigationItem& item = stack.back()->navigationItem();
    if (item.hidesBackButton()) return false;
    // The screen's own left items take the back button's place unless they are set to stand beside
    // it.
    return item.leftBarButtonItems().empty() || item.leftItemsSupplementBackButton();
}

std::string NavigationController::backButtonTitle() const {
    auto& stack = viewControllers();
    if (stack.size() < 2) return {};
    // The title comes from the screen underneath, where going back leads: its back item's title
    // first, then its own title, then "Back".
    NavigationItem& below = stack[stack.size() - 2]->navigationItem();
    if (below.backBarButtonItem() && !below.backBarButtonItem()->title().empty())
        return below.backBarButtonItem()->title();
    if (!below.title().empty()) return below.title();
    return "Back";
}

bool NavigationController::goBack() {
    // Follows the button's visibility, so a screen that hides it cannot be left this way, though
    // popViewControllerAnimated still works.
    if (!showsBackButton()) return false;
    return popViewControllerAnimated(true) != nullptr;
}

}  // namespace hv
