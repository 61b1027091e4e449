#pragma once
#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace hv {

class NavigationController;
class TabBar;
class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    // Asked only for the user's taps; false keeps the current tab.
    virtual bool shouldSelectViewController(TabBarController& tab, ViewController& vc) { return true; }
    virtual void didSelectViewController(TabBarController& tab, ViewController& vc) {}
};

// Screens side by side, one shown at a time, with the tab bar below. The bar hides
// while the selected tab's navigation stack holds a screen that hides the bottom bar
// (re-evaluated at each change of that stack or of the tab); screens may also set the
// bar's hidden flag themselves between those changes, except a screen taken off the
// stack: what it does to the bar as it finishes leaving is undone.
class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;

    void setViewControllers(std::vector<ViewControllerPtr> list, bool animated = false);
    const std::vector<ViewControllerPtr>& viewControllers() const { return childViewControllers(); }
    std::size_t selectedIndex() const { return selected_; }
    // Out-of-range indexes are ignored. Switching runs the appearance calls of both tabs.
    void setSelectedIndex(std::size_t index);
    ViewControllerPtr selectedViewController() const;
    void setSelectedViewController(const ViewController* vc);

    // As the user's tap does: asks the delegate, switches (a tap on the selected tab
    // pops its navigation stack to the root), then tells the delegate. False when refused.
    bool selectTabByUser(std::size_t index);

    TabBar& tabBar();

    void setDelegate(std::weak_ptr<TabBarControllerDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }

    // Called by a child navigation controller whose stack changed.
    void navigationStackDidChange(NavigationController& nav);

    void loadView() override;
    void viewDidLoad() override;
    std::vector<ViewController*> appearanceChildren() const override;

private:
    void installSelectedView();
    void layoutContent();
    void updateTabBarHidden();

    std::shared_ptr<TabBar> bar_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
    std::size_t selected_ = 0;
};

}  // namespace hv
