#pragma once
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace hv {

class TabBarController;
class TabBarItem;

// The bar of tabs at the bottom of a tab bar controller; its items are the tab items
// of the controller's screens.
class TabBar : public View {
public:
    static constexpr double kHeight = 49;

    const char* kind() const override { return "TabBar"; }

    std::vector<TabBarItem*> items() const;
    TabBarItem* selectedItem() const;
    Color barTintColor() const { return barTint_; }
    void setBarTintColor(Color c) { barTint_ = c; }
    Color selectedImageTintColor() const { return selectedTint_; }
    void setSelectedImageTintColor(Color c) { selectedTint_ = c; }
    const std::string& backgroundImageName() const { return backgroundImage_; }
    void setBackgroundImageName(std::string n) { backgroundImage_ = std::move(n); }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool t) { translucent_ = t; }

    TabBarController* tabBarController() const { return controller_; }
    void setTabBarController(TabBarController* c) { controller_ = c; }
    // A user's tap on the item at `index` (the controller's delegate may refuse it).
    bool tapItem(std::size_t index);

private:
    Color barTint_ = Color::clear();
    Color selectedTint_ = Color::clear();
    std::string backgroundImage_;
    bool translucent_ = true;
    TabBarController* controller_ = nullptr;
};

}  // namespace hv
