/*
 * Shows one child controller at a time under a shared bar, and keeps the selected index, the
 * installed view, the bar's hidden flag and the appearance calls in step. A change of tab or of
 * the list follows one order: move the index, swap the view if the root is loaded, work out the
 * bar's visibility, then send the appearance calls. The children live in the base class;
 * `selected_` is an index into them and points at nothing while the list is empty.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"

namespace hv {

TabBarController::TabBarController() : bar_(std::make_shared<TabBar>()) { bar_->setTabBarController(this); }

// The bar is shared and may outlive the controller, so its plain back pointer is cleared here.
TabBarController::~TabBarController() { bar_->setTabBarController(nullptr); }

void TabBarController::loadView() {
    auto v = std::make_shared<View>(Screen::bounds());
    v->onLayout = [this](View&) { layoutContent(); };
    v->addSubview(bar_);
    setView(v);
}

void TabBarController::viewDidLoad() { installSelectedView(); }

TabBar& TabBarController::tabBar() { return *bar_; }

ViewControllerPtr TabBarController::selectedViewController() const {
    auto& list = viewControllers();
    return selected_ < list.size() ? list[selected_] : nullptr;
}

std::vector<ViewController*> TabBarController::appearanceChildren() const {
    if (auto vc = selectedViewController()) return {vc.get()};
    return {};
}

void TabBarController::setViewControllers(std::vector<ViewControllerPtr> list, bool animated) {
    std::vector<ViewControllerPtr> clean;
    // Drops nulls and repeats, keeping the first of each; later code calls the children without a
    // null check.
    for (auto& vc : list)
        if (vc && std::find(clean.begin(), clean.end(), vc) == clean.end()) clean.push_back(vc);
    // Taken before the children are replaced, while the index still refers to the old list; the
    // strong pointer also keeps the screen alive through its disappearance calls.
    ViewControllerPtr from = selectedViewController();
    auto leaving = replaceChildren(clean);
    // The selected screen keeps its tab when it stays; otherwise the first tab is shown.
    auto it = std::find(clean.begin(), clean.end(), from);
    // With B selected in A, B, C, a new list D, B gives index 1, while D, E gives 0.
    selected_ = it == clean.end() ? 0 : static_cast<std::size_t>(it - clean.begin());
    ViewControllerPtr to = selectedViewController();
    if (isViewLoaded()) installSelectedView();
    updateTabBarHidden();
    if (isAppearedOrAppearing() && from != to) {
        if (from) from->beginAppearanceTransition(false, false);
        if (to) to->beginAppearanceTransition(true, false);
        if (from) from->endAppearanceTransition();
        if (to) to->endAppearanceTransition();
    }
    // Comes last, so that a departing screen has had its disappearance calls first.
    releaseLeavingChildren(leaving);
}

void TabBarController::setSelectedIndex(std::size_t index) {
    if (index >= viewControllers().size() || index == selected_) return;
    ViewControllerPtr from = selectedViewController();
    selected_ = index;
    ViewControllerPtr to = selectedViewController();
    if (isViewLoaded()) installSelectedView();
    updateTabBarHidden();
    if (isAppearedOrAppearing()) {
        if (from) from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
        if (from) from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
}

void TabBarController::setSelectedViewController(const ViewController* vc) {
    auto& list = viewControllers();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == vc; });
    if (it != list.end()) setSelectedIndex(static_cast<std::size_t>(it - list.begin()));
}

bool TabBarController::selectTabByUser(std::size_t index) {
    auto& list = viewControllers();
    if (index >= list.size()) return false;
    // A strong copy, so the last delegate call still has its screen if the tabs are replaced in
    // between.
    ViewControllerPtr target = list[index];
    if (!target->tabBarItem().isEnabled()) return false;
    auto d = delegate_.lock();
    if (d && !d->shouldSelectViewController(*this, *target)) return false;
    if (index == selected_) {
        if (auto* nav = dynamic_cast<NavigationController*>(target.get())) nav->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(index);
    }
    if (d) d->didSelectViewController(*this, *target);
    return true;
}

void TabBarController::navigationStackDidChange(NavigationController& nav) {
    // Changes on a tab in the background can wait: its stack is read when that tab is selected.
    if (selectedViewController().get() == &nav) updateTabBarHidden();
}

void TabBarController::updateTabBarHidden() {
    // A screen on the selected stack that hides the bottom bar hides it while a pushed
    // screen is shown; the root alone never does.
    bool hide = false;
    if (auto* nav = dynamic_cast<NavigationController*>(selectedViewController().get())) {
        auto& stack = nav->viewControllers();
        hide = stack.size() > 1 &&
               std::any_of(stack.begin(), stack.end(), [](auto& vc) { return vc->hidesBottomBarWhenPushed(); });
    }
    bar_->setHidden(hide);
}

void TabBarController::installSelectedView() {
    ViewPtr root = view();
    ViewControllerPtr selected = selectedViewController();
    std::vector<ViewPtr> stale;
    // Collected first and removed afterwards, because removal changes the list being walked. Views
    // without an owning controller stay.
    for (auto& sub : root->subviews())
        if (sub != bar_ && sub->owningController() && sub->owningController() != selected.get()) stale.push_back(sub);
    for (auto& sub : stale) sub->removeFromSuperview();
    if (selected) {
        ViewPtr v = selected->view();
        if (v->superview() != root.get()) root->insertSubviewBelow(v, bar_.get());
    }
    layoutContent();
}

void TabBarController::layoutContent() {
    if (!isViewLoaded()) return;
    Rect b = view()->bounds();
    // In a root of 320 by 568 the bar gets y = 519 and height 49, while the screen gets the full
    // 568.
    bar_->setFrame(Rect(0, b.height() - TabBar::kHeight, b.width(), TabBar::kHeight));
    // The bar is translucent: screens run under it and leave room for it themselves.
    if (auto vc = selectedViewController(); vc && vc->isViewLoaded())
        vc->view()->setFrame(Rect(0, 0, b.width(), b.height()));
}

}  // namespace hv
