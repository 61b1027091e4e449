/*
 * Stacks two child screens, the class list above the attribute panel, and opens the panel by
 * sliding the list to the left. A chosen class is handed to the panel, which then queries its
 * attributes; a chosen attribute pushes a screen with its values. panelOpen_ is the shared state:
 * it decides whether "返回" comes back when the screen reappears and whether the end of a closing
 * slide may still hide the panel. The slides divide by the width set in viewDidLoad, so that must
 * have run first.
 */
#include "learning/catalogue/ClassSideMenuViewController.h"

#include <cmath>

#include "core/Navigator.h"
#include "learning/LearningBoard.h"
#include "learning/catalogue/AttributeItemsViewController.h"
#include "learning/catalogue/AttributeValuesViewController.h"
#include "learning/catalogue/SideClassListViewController.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

void ClassSideMenuViewController::viewDidLoad() {
    setTitle("屬性");
    // How far the list slides: on a screen 320 wide, 320 - 120 = 200, which leaves a strip of 120.
    rightViewShowWidth_ = hv::Screen::bounds().size.width - kStripWidth;
    view()->setBackgroundColor(hv::Color{0.5, 0.6, 0.8, 1});

    classList_ = std::make_shared<SideClassListViewController>();
    attributeItems_ = std::make_shared<AttributeItemsViewController>();
    // The panel lies under the main view and shows where the main view slides away.
    for (const auto& child : std::initializer_list<hv::ViewControllerPtr>{attributeItems_, classList_}) {
        // The order in the braces matters: classList_ is added last and so covers the panel.
        addChildViewController(child);
        child->view()->setFrame(view()->bounds());
        view()->addSubview(child->view());
    }
    attributeItems_->view()->setHidden(true);

    classList_->brigntSlidBlock = hv::guarded(this, [this](const std::string& classNo) { classChosen(classNo); });
    attributeItems_->classifySelectedBlock = hv::guarded(
        this, [this](const std::vector<CourseTypeAttrValModel>& values, const std::string& itemNo,
                     const std::string& classNo) { itemChosen(values, itemNo, classNo); });
}

// Leaving the screen takes "返回" away but keeps panelOpen_, so coming back from an attribute's
// values with the panel still open has to put the button back.
void ClassSideMenuViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    if (panelOpen_) showToolbarBtn();
}

void ClassSideMenuViewController::viewWillDisappear(bool animated) {
    hv::ViewController::viewWillDisappear(animated);
    // The frame's bar belongs to the next screen or tab.
    hideToolbarBtn();
}

void ClassSideMenuViewController::classChosen(const std::string& classNo) {
    // The class number goes in before the query, which is made for that class. With the panel
    // already open, a tap in the strip comes here too and just changes the class.
    attributeItems_->setClassNo(classNo);
    showRightViewController(true);
    showToolbarBtn();
    attributeItems_->queryCourseAttrItem();
}

void ClassSideMenuViewController::itemChosen(const std::vector<CourseTypeAttrValModel>& values,
                                             const std::string& itemNo, const std::string& classNo) {
    Navigator::push<AttributeValuesViewController>(
        *this, LearningBoard::kStoryboard, LearningBoard::kAttributeValues,
        [&](AttributeValuesViewController& list) {
            list.setAttribute(values, itemNo, classNo);
            list.setTitle(attributeItems_->chosenName());
        });
}

void ClassSideMenuViewController::showRightViewController(bool animated) {
    attributeItems_->view()->setHidden(false);
    const double x = classList_->view()->frame().x();
    // The time shrinks with the distance left, so the speed stays the same. With a width of 200, x
    // = 0 gives the full 0.35 s, x = -100 gives 0.175 s and x = -200 gives 0.
    const double duration =
        animated ? kAnimationDuration * std::fabs(rightViewShowWidth_ + x) / rightViewShowWidth_ : 0;
    hv::View::animate(hv::Seconds(duration), [this] { layoutCurrentViewWithOffset(-rightViewShowWidth_); });
    panelOpen_ = true;
}

void ClassSideMenuViewController::hideSideViewController(bool animated) {
    const double x = classList_->view()->frame().x();
    const double duration = animated ? kAnimationDuration * std::fabs(x) / rightViewShowWidth_ : 0;
    // Cleared before the slide starts, because its completion reads the flag to tell a finished
    // close from a panel opened again in between.
    panelOpen_ = false;
    hv::View::animate(
        hv::Seconds(duration), [this] { layoutCurrentViewWithOffset(0); },
        hv::guarded(this, [this](bool) {
            if (panelOpen_) return;  // opened again meanwhile
            attributeItems_->view()->setHidden(true);
            classList_->hideFinished();
        }));
    hideToolbarBtn();
}

// Moves the class list alone; the panel beneath keeps its frame. An offset of 0 covers the panel,
// a negative one uncovers its right part.
void ClassSideMenuViewController::layoutCurrentViewWithOffset(double offset) {
    const hv::Rect bounds = view()->bounds();
    classList_->view()->setFrame(hv::Rect(offset, bounds.y(), bounds.width(), bounds.height()));
}

void ClassSideMenuViewController::showToolbarBtn() {
    navigationItem().setLeftBarButtonItem(hv::BarButtonItem::withTitle(
        "返回", hv::BarButtonItem::Style::Bordered, hv::guarded(this, [this](hv::BarButtonItem&) {
            hideSideViewController(true);
        })));
    // In place of the stack's back button, which belongs to the tab frame inside one.
    if (auto* frame = tabBarController()) frame->navigationItem().setHidesBackButton(true);
}

void ClassSideMenuViewController::hideToolbarBtn() {
    navigationItem().setLeftBarButtonItem(nullptr);
    if (auto* frame = tabBarController()) frame->navigationItem().setHidesBackButton(false);
}
