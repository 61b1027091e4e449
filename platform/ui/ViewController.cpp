/*
 * Runs a screen's life: it loads the view on first use, keeps the tree of child controllers,
 * passes appearance events down that tree, and shows or dismisses other controllers modally or
 * through storyboard segues. Parents own their children and a presenter owns what it presents; the
 * links back are a plain pointer and a weak one, so they must be cleared or checked. Presentation
 * is recorded on the root of a controller tree, whichever member asked for it. Each appearance
 * change has a begin and an end, with finishTransition running the end at once or after the
 * transition's duration.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"

namespace hv {

ViewController::ViewController() = default;

ViewController::~ViewController() {
    // The view and the children are shared and may outlive this controller, so their plain
    // pointers back to it are cleared. A view that has since been given to another controller
    // keeps its new owner.
    if (view_ && view_->owningController() == this) view_->setOwningController(nullptr);
    for (auto& c : children_) c->parent_ = nullptr;
}

ViewPtr ViewController::view() {
    // The flag stops recursion: a loadView that calls view() gets the current pointer, perhaps
    // null, instead of starting a second load. A view assigned earlier through setView skips both
    // loadView and viewDidLoad.
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        // Covers a loadView override that sets no view, so viewDidLoad always finds one.
        if (!view_) setView(std::make_shared<View>(Screen::bounds()));
        loadingView_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(ViewPtr v) {
    // The old view loses its link only if it still names this controller. It is not taken out of
    // its superview.
    if (view_ && view_->owningController() == this) view_->setOwningController(nullptr);
    view_ = std::move(v);
    if (view_) view_->setOwningController(this);
}

void ViewController::loadView() { setView(std::make_shared<View>(Screen::bounds())); }

void ViewController::layoutViewIfNeeded() {
    // Does not load a view just to lay it out. The two hooks around the layout run on every call,
    // even when no view is marked.
    if (!view_) return;
    viewWillLayoutSubviews();
    view_->layoutIfNeeded();
    viewDidLayoutSubviews();
}

void ViewController::setTitle(std::string t) {
    title_ = std::move(t);
    // Both items are created here if needed, and a title set on either one directly is
    // overwritten.
    navigationItem().setTitle(title_);
    tabBarItem().setTitle(title_);
}

NavigationItem& ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = std::make_unique<NavigationItem>();
    return *navigationItem_;
}

TabBarItem& ViewController::tabBarItem() {
    if (!tabBarItem_) tabBarItem_ = std::make_unique<TabBarItem>();
    return *tabBarItem_;
}

NavigationController* ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller never finds itself here.
    for (ViewController* p = parent_; p; p = p->parent_)
        if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* p = parent_; p; p = p->parent_)
        if (auto* tab = dynamic_cast<TabBarController*>(p)) return tab;
    return nullptr;
}

void ViewController::addChildViewController(ViewControllerPtr child) {
    // Adding a child that is already here changes nothing, not even its place in the order.
    if (!child || child.get() == this || child->parent_ == this) return;
    child->removeFromParentViewController();
    attachChild(child);
}

void ViewController::removeFromParentViewController() {
    if (parent_) parent_->detachChild(this);
}

void ViewController::attachChild(const ViewControllerPtr& child) {
    // Leaves the old parent's list first, so that a child is never listed under two parents.
    if (child->parent_ && child->parent_ != this) child->parent_->detachChild(child.get());
    child->parent_ = this;
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) children_.push_back(child);
}

void ViewController::detachChild(ViewController* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    auto keep = *it;  // erasing may drop the last owner while we still use it
    children_.erase(it);
    keep->parent_ = nullptr;
}

// Swaps the list but leaves parent_ set on those that drop out, so they can still find their
// containers during a transition. With children A, B and a list of A, C, it returns B, whose
// parent_ still points here. The caller must keep the result, perhaps B's last owner, and pass it
// to releaseLeavingChildren when done.
std::vector<ViewControllerPtr> ViewController::replaceChildren(const std::vector<ViewControllerPtr>& list) {
    std::vector<ViewControllerPtr> leaving;
    for (auto& c : children_)
        if (std::find(list.begin(), list.end(), c) == list.end()) leaving.push_back(c);
    for (auto& c : list)
        if (c->parent_ && c->parent_ != this) c->parent_->detachChild(c.get());
    children_ = list;
    for (auto& c : children_) c->parent_ = this;
    return leaving;
}

void ViewController::releaseLeavingChildren(const std::vector<ViewControllerPtr>& leaving) {
    // A child that was put back or moved to another parent in the meantime keeps its link.
    for (auto& c : leaving)
        if (c->parent_ == this && std::find(children_.begin(), children_.end(), c) == children_.end())
            c->parent_ = nullptr;
}

ViewController* ViewController::rootAncestor() {
    // Follows parents only, not presenters, so a presented controller is the root of its own tree.
    ViewController* vc = this;
    while (vc->parent_) vc = vc->parent_;
    return vc;
}

const ViewController* ViewController::rootAncestor() const {
    const ViewController* vc = this;
    while (vc->parent_) vc = vc->parent_;
    return vc;
}

void ViewController::finishTransition(bool animated, std::function<void()> finish) {
    // Without animation the work is done before this returns; with it, the caller goes on first
    // and the main loop runs the work later. Whatever the work needs must be captured so that it
    // lives until then.
    if (animated)
        RunLoop::main().schedule(Seconds(kTransitionDuration), std::move(finish));
    else
        finish();
}

// --- appearance ---

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // A repeated request in the same direction stops here and does not reach the children
        // either.
        if (isAppearedOrAppearing()) return;
        // Forces the load, so that viewDidLoad comes before viewWillAppear.
        view();
        appearance_ = Appearance::Appearing;
        prepareToAppear(animated);
        viewWillAppear(animated);
        layoutViewIfNeeded();
    } else {
        if (!isAppearedOrAppearing()) return;
        appearance_ = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
    // Kept for the did-hooks, since endAppearanceTransition is not told whether the change was
    // animated.
    lastAnimated_ = animated;
    for (ViewController* c : appearanceChildren()) c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    // The current state picks the hook, not the call that started the change. If a controller
    // begins to appear and then begins to disappear before the first end arrives, that end reports
    // viewDidDisappear, and the second finds nothing to do and returns.
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(lastAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(lastAnimated_);
    } else {
        return;
    }
    for (ViewController* c : appearanceChildren()) c->endAppearanceTransition();
}

std::vector<ViewController*> ViewController::appearanceChildren() const {
    // A fresh list, so a hook that adds or removes a child does not upset the loop over it. The
    // pointers do not keep the children alive.
    std::vector<ViewController*> out;
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

// --- presentation ---

ViewController* ViewController::presentingViewController() const {
    // Asked of the root, so a screen deep inside a presented container still finds the presenter.
    return rootAncestor()->presenting_.lock().get();
}

ViewController* ViewController::presentedViewController() const { return rootAncestor()->presented_.get(); }

void ViewController::presentViewController(ViewControllerPtr vc, bool animated, std::function<void()> completion) {
    ViewController* host = rootAncestor();
    if (!vc) return;
    // One presentation per root. A further screen has to be presented from the one on top, which
    // builds a chain. The refusals here and below return without calling completion.
    if (host->presented_) {
        HV_LOG("Attempt to present " + vc->debugName() + " on " + host->debugName() +
               " which is already presenting " + host->presented_->debugName());
        return;
    }
    if (vc->parent_ || vc->presenting_.lock()) {
        HV_LOG("Attempt to present " + vc->debugName() + " which is already shown elsewhere");
        return;
    }
    // Tests isViewLoaded first, so that looking for a window does not load the host's view. The
    // key window serves when the host is in none.
    Window* window = host->isViewLoaded() ? host->view_->window() : nullptr;
    if (!window) window = Application::shared().keyWindow().get();
    if (!window) {
        HV_LOG("Attempt to present " + vc->debugName() + " on " + host->debugName() +
               " whose view is not in the window hierarchy");
        return;
    }
    // Needs the host to be owned by a shared_ptr; otherwise shared_from_this throws.
    auto hostRef = host->shared_from_this();
    // Both links are set before vc->view() can run viewDidLoad, so that hook can already ask for
    // its presenter.
    host->presented_ = vc;
    vc->presenting_ = hostRef;
    ViewPtr v = vc->view();
    v->setFrame(window->bounds());
    window->addSubview(v);

    // When the host is not on screen the view is still added, but neither controller gets
    // appearance events.
    bool onScreen = host->isAppearedOrAppearing();
    const bool covers = vc->presentationStyle_ == ModalPresentationStyle::FullScreen;
    if (onScreen) {
        // Only a full-screen presentation hides the host; under other styles it stays appeared.
        if (covers) host->beginAppearanceTransition(false, animated);
        vc->beginAppearanceTransition(true, animated);
    }
    finishTransition(animated, [hostRef, vc, onScreen, covers, completion = std::move(completion)] {
        if (onScreen) {
            if (covers) hostRef->endAppearanceTransition();
            vc->endAppearanceTransition();
        }
        if (completion) completion();
    });
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    ViewController* host = rootAncestor();
    // What this tree presents goes first; only without that does the tree itself get dismissed by
    // its presenter. If A presents B and B presents C, a call on A removes B and C, while a call
    // on B or C removes only C.
    if (host->presented_) {
        host->dismissPresented(animated, std::move(completion));
    } else if (auto presenter = host->presenting_.lock()) {
        presenter->dismissPresented(animated, std::move(completion));
    }
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
    std::vector<ViewControllerPtr> chain;
    // Gathers everything stacked above, lowest first. The vector also owns the controllers while
    // the links between them are cut.
    for (ViewControllerPtr p = presented_; p; p = p->presented_) chain.push_back(p);
    if (chain.empty()) return;
    auto self = shared_from_this();
    ViewControllerPtr top = chain.back();
    bool onScreen = top->isAppearedOrAppearing();
    // A presenter left on screen beneath heard nothing of the presentation.
    const bool returns = chain.front()->presentationStyle_ == ModalPresentationStyle::FullScreen;
    // Begins before the views are removed, so viewWillDisappear still finds its view in the
    // window.
    if (onScreen) top->beginAppearanceTransition(false, animated);
    for (auto& p : chain) {
        if (p->view_) p->view_->removeFromSuperview();
        p->presenting_.reset();
        p->presented_.reset();
    }
    // Cleared before this controller begins to appear again, so its hooks can already present
    // something new.
    presented_.reset();
    if (onScreen && returns) beginAppearanceTransition(true, animated);
    finishTransition(animated, [self, top, onScreen, returns, chain, completion = std::move(completion)] {
        if (onScreen) {
            top->endAppearanceTransition();
            if (returns) self->endAppearanceTransition();
        }
        if (completion) completion();
    });
}

// --- storyboard ---

void ViewController::setStoryboard(std::shared_ptr<Storyboard> sb, std::string identifier) {
    storyboard_ = std::move(sb);
    storyboardId_ = std::move(identifier);
}

bool ViewController::performSegueWithIdentifier(const std::string& identifier, std::any sender) {
    // The segue is looked up by this scene's storyboard identifier together with its own name.
    // With no storyboard the result is empty and the call fails below.
    auto target = storyboard_ ? storyboard_->segue(storyboardId_, identifier) : std::nullopt;
    if (!target) {
        HV_LOG("Receiver (" + debugName() + ") has no segue with identifier '" + identifier + "'");
        return false;
    }
    auto destination = storyboard_->instantiateViewControllerWithIdentifier(target->destinationIdentifier);
    if (!destination) return false;
    auto self = shared_from_this();
    StoryboardSegue segue(identifier, self, destination, target->kind, std::move(sender));
    prepareForSegue(segue);
    // Read back after the hook, so the destination the segue now holds is the one shown, and a
    // null one cancels.
    destination = segue.destinationViewController();
    if (!destination) return false;
    // A push needs a navigation stack; without one the platform shows the screen modally.
    NavigationController* nav = dynamic_cast<NavigationController*>(this);
    // Looked up only when this controller is not itself a navigation controller, because
    // navigationController() begins at the parent.
    if (!nav) nav = navigationController();
    if (target->kind == StoryboardSegue::Kind::Push && nav)
        nav->pushViewController(destination, true);
    else
        presentViewController(destination, true);
    // True means a destination was handed on; presentViewController may still refuse it and only
    // log.
    return true;
}

bool ViewController::triggerSegueWithIdentifier(const std::string& identifier, std::any sender) {
    // Only this road asks for permission; a direct call to performSegueWithIdentifier skips the
    // question.
    if (!shouldPerformSegueWithIdentifier(identifier, sender)) return false;
    return performSegueWithIdentifier(identifier, std::move(sender));
}

// --- responders ---

Responder* ViewController::nextResponder() const { return view_ ? view_->superview() : nullptr; }

std::string ViewController::debugName() const {
    // Since the class is polymorphic, typeid gives the actual subclass, not ViewController.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so free must release it, after the copy
    // into name. On failure the pointer is null, which free accepts, and the mangled name is used.
    std::free(demangled);
    return name;
}

}  // namespace hv
