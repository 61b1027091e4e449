#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/ui/View.h"

namespace hv {

class NavigationController;
class TabBarController;
class NavigationItem;
class TabBarItem;
class Storyboard;
class StoryboardSegue;
class BarButtonItem;
using ViewControllerPtr = std::shared_ptr<ViewController>;

enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve, PartialCurl };
// FullScreen: the presenter leaves the screen (it gets its disappear calls, and its
// appear calls on dismissal). OverCurrentContext: the presented screen lies over the
// presenter, which stays on screen beneath it and hears nothing.
enum class ModalPresentationStyle { FullScreen, OverCurrentContext };

// A screen: owns a view tree that is loaded on first use, receives the appearance
// calls from its container (window, navigation or tab controller, presenter), and can
// present another controller over the window. Held by shared_ptr.
//
// Appearance: will-calls run when a transition starts, did-calls when it ends (at
// once without animation, after `kTransitionDuration` on the run loop with it). A
// container forwards the calls to the children it shows (`appearanceChildren`),
// parents before children, so overrides need not call the base.
class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    static constexpr double kTransitionDuration = 0.35;

    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The root view; loads it (loadView, then viewDidLoad) on first call.
    ViewPtr view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // Installs a view (from loadView, or to replace the root view).
    void setView(ViewPtr v);

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // Lays the root view out, framed by the layout hooks above.
    void layoutViewIfNeeded();

    // Where the controller is in its appearance cycle.
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance appearance() const { return appearance_; }
    bool isAppearedOrAppearing() const {
        return appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing;
    }

    // Setting the title also titles the navigation item and the tab item.
    const std::string& title() const { return title_; }
    void setTitle(std::string t);
    NavigationItem& navigationItem();
    TabBarItem& tabBarItem();
    // Items of the navigation controller's toolbar while this screen is on top (the
    // bar shows them when the navigation controller's toolbar is not hidden).
    const std::vector<std::shared_ptr<BarButtonItem>>& toolbarItems() const { return toolbarItems_; }
    void setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items) { toolbarItems_ = std::move(items); }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBar_; }
    void setHidesBottomBarWhenPushed(bool h) { hidesBottomBar_ = h; }

    // Containers.
    ViewController* parentViewController() const { return parent_; }
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    const std::vector<ViewControllerPtr>& childViewControllers() const { return children_; }
    void addChildViewController(ViewControllerPtr child);
    void removeFromParentViewController();

    // Modal presentation: the presented controller's view covers the window. The
    // completion runs after the did-calls. Presenting while already presenting, or
    // with no window to show in, logs and does nothing.
    void presentViewController(ViewControllerPtr vc, bool animated, std::function<void()> completion = {});
    // Dismisses what this controller (or its presenter) presents, with everything
    // presented above it.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    ViewController* presentingViewController() const;
    ViewController* presentedViewController() const;
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle s) { transitionStyle_ = s; }
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle s) { presentationStyle_ = s; }

    // Storyboard origin and segues.
    std::shared_ptr<Storyboard> storyboard() const { return storyboard_; }
    const std::string& storyboardIdentifier() const { return storyboardId_; }
    void setStoryboard(std::shared_ptr<Storyboard> sb, std::string identifier);
    void setStoryboardIdentifier(std::string identifier) { storyboardId_ = std::move(identifier); }
    virtual void prepareForSegue(StoryboardSegue& segue) {}
    // Asked only for segues the user triggers (`triggerSegueWithIdentifier`), as on the platform.
    virtual bool shouldPerformSegueWithIdentifier(const std::string& identifier, const std::any& sender) { return true; }
    // Instantiates the destination, lets this controller prepare it, then pushes or
    // presents it. An unknown segue logs and returns false.
    bool performSegueWithIdentifier(const std::string& identifier, std::any sender = {});
    // A segue wired to a control: asks `shouldPerformSegueWithIdentifier` first.
    bool triggerSegueWithIdentifier(const std::string& identifier, std::any sender = {});

    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated) { editing_ = editing; }

    Responder* nextResponder() const override;

    // Appearance plumbing used by containers (and by subclasses that contain others).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // Children that are on screen whenever this controller is; they get its appearance calls.
    virtual std::vector<ViewController*> appearanceChildren() const;

    // A short description for log lines.
    std::string debugName() const;

protected:
    // For containers: adopt or release a child without the public checks.
    void attachChild(const ViewControllerPtr& child);
    void detachChild(ViewController* child);
    // Makes `list` the children, in order. Children that leave are returned; they keep
    // their parent link until `releaseLeavingChildren`, so that a screen on its way out
    // still finds its containers in its disappear calls.
    std::vector<ViewControllerPtr> replaceChildren(const std::vector<ViewControllerPtr>& list);
    void releaseLeavingChildren(const std::vector<ViewControllerPtr>& leaving);
    // The root-most container holding this controller (itself when it has no parent).
    ViewController* rootAncestor();
    const ViewController* rootAncestor() const;
    // The platform's own work just before viewWillAppear (overrides of viewWillAppear
    // need not call the base for it to happen).
    virtual void prepareToAppear(bool animated) {}
    // Runs `finish` at once, or after the transition duration on the run loop.
    static void finishTransition(bool animated, std::function<void()> finish);

private:
    void dismissPresented(bool animated, std::function<void()> completion);

    ViewPtr view_;
    std::string title_;
    std::unique_ptr<NavigationItem> navigationItem_;
    std::unique_ptr<TabBarItem> tabBarItem_;
    std::vector<std::shared_ptr<BarButtonItem>> toolbarItems_;
    bool hidesBottomBar_ = false;
    bool editing_ = false;
    Appearance appearance_ = Appearance::Disappeared;
    bool loadingView_ = false;
    bool lastAnimated_ = false;
    ViewController* parent_ = nullptr;
    std::vector<ViewControllerPtr> children_;
    ViewControllerPtr presented_;
    std::weak_ptr<ViewController> presenting_;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    std::shared_ptr<Storyboard> storyboard_;
    std::string storyboardId_;
};

}  // namespace hv
