#pragma once
#include <memory>
#include <string>
#include <vector>

#include "learning/catalogue/CourseTypeAttrValModel.h"
#include "platform/ui/ViewController.h"

class AttributeItemsViewController;
class SideClassListViewController;

// The second way into the catalogue: the class list as the main view; a tapped class
// slides it left (a strip of it stays usable) and uncovers a panel with the class's
// type attributes; an attribute opens its values, a value its courseware. "返回"
// closes the panel.
class ClassSideMenuViewController : public hv::ViewController {
public:
    static constexpr double kStripWidth = 120;
    static constexpr double kAnimationDuration = 0.35;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void showRightViewController(bool animated);
    void hideSideViewController(bool animated = true);
    bool isPanelOpen() const { return panelOpen_; }

    const std::shared_ptr<SideClassListViewController>& classList() const { return classList_; }
    const std::shared_ptr<AttributeItemsViewController>& attributeItems() const { return attributeItems_; }

private:
    void classChosen(const std::string& classNo);
    void itemChosen(const std::vector<CourseTypeAttrValModel>& values, const std::string& itemNo,
                    const std::string& classNo);
    void layoutCurrentViewWithOffset(double offset);
    void showToolbarBtn();
    void hideToolbarBtn();

    std::shared_ptr<SideClassListViewController> classList_;
    std::shared_ptr<AttributeItemsViewController> attributeItems_;
    double rightViewShowWidth_ = 0;
    bool panelOpen_ = false;
};
