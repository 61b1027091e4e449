#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace hv {

class NavigationBar;
class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController& nav, ViewController& vc, bool animated) {}
    virtual void didShowViewController(NavigationController& nav, ViewController& vc, bool animated) {}
};

// A stack of screens with a bar on top. The stack changes at once; the appearance
// calls of the screens that come and go follow the transition (see ViewController).
// The top screen's view fills the controller's view below the bar (or all of it while
// the bar is hidden).
class NavigationController : public ViewController {
public:
    NavigationController();
    explicit NavigationController(ViewControllerPtr root);
    ~NavigationController() override;

    // Virtual so that an app's navigation controller can dress screens as they are pushed.
    virtual void pushViewController(ViewControllerPtr vc, bool animated);
    // Returns the popped screen, or null when only the root is left.
    virtual ViewControllerPtr popViewControllerAnimated(bool animated);
    std::vector<ViewControllerPtr> popToRootViewControllerAnimated(bool animated);
    // Pops the screens above `vc`; nothing when `vc` is not on the stack.
    std::vector<ViewControllerPtr> popToViewController(const ViewController* vc, bool animated);
    void setViewControllers(std::vector<ViewControllerPtr> list, bool animated);
    const std::vector<ViewControllerPtr>& viewControllers() const { return childViewControllers(); }
    ViewControllerPtr topViewController() const;
    // The screen presented over this stack if any, else the top screen.
    ViewController* visibleViewController() const;

    NavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, bool animated = false) { toolbarHidden_ = hidden; }
    bool isInteractivePopGestureEnabled() const { return popGesture_; }
    void setInteractivePopGestureEnabled(bool e) { popGesture_ = e; }

    void setDelegate(std::weak_ptr<NavigationControllerDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }

    // The back button of the top screen: shown when a screen lies below it, unless the
    // top screen hides it or replaces it by left bar buttons.
    bool showsBackButton() const;
    // Its title: the screen below's back item, else that screen's title, else "Back".
    std::string backButtonTitle() const;
    // The platform's back button: pops (animated). False when there is nothing to go back to.
    bool goBack();

    void loadView() override;
    void viewDidLoad() override;
    std::vector<ViewController*> appearanceChildren() const override;

private:
    // Makes `list` the stack and runs the transition from the old top to the new one.
    void changeStack(std::vector<ViewControllerPtr> list, bool animated);
    void finishAppearance(ViewController& vc);
    void installTopView();
    void layoutContent();

    std::shared_ptr<NavigationBar> bar_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    bool barHidden_ = false;
    bool toolbarHidden_ = true;
    bool popGesture_ = true;
};

}  // namespace hv
