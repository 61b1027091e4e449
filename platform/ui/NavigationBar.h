#pragma once
#include <string>

#include "platform/ui/View.h"

namespace hv {

class NavigationController;

// The bar at the top of a navigation controller. It draws nothing itself here: the
// text renderer reads the top controller's navigation item through the controller.
class NavigationBar : public View {
public:
    static constexpr double kHeight = 64;  // status bar included, as screens lay out against it

    const char* kind() const override { return "NavigationBar"; }

    Color barTintColor() const { return barTint_; }
    void setBarTintColor(Color c) { barTint_ = c; }
    const std::string& backgroundImageName() const { return backgroundImage_; }
    void setBackgroundImageName(std::string n) { backgroundImage_ = std::move(n); }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool t) { translucent_ = t; }
    // Title text look.
    Color titleColor() const { return titleColor_; }
    void setTitleColor(Color c) { titleColor_ = c; }
    double titleFontSize() const { return titleFontSize_; }
    void setTitleFontSize(double s) { titleFontSize_ = s; }

    NavigationController* navigationController() const { return controller_; }
    void setNavigationController(NavigationController* c) { controller_ = c; }

private:
    Color barTint_ = Color::clear();
    std::string backgroundImage_;
    bool translucent_ = true;
    Color titleColor_ = Color::black();
    double titleFontSize_ = 17;
    NavigationController* controller_ = nullptr;
};

}  // namespace hv
