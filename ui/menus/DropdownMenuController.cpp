/*
 * Joins the title strip, the dropdown panel and a dimming mask into one menu and remembers the
 * choice made under each title. A tap on the strip arrives in showDropdownMenu, which enlarges the
 * view and opens the panel. A pick in the panel arrives in selectedFirstValues, which stores it,
 * updates the title and informs the outer delegate. Once the panel has closed, its "hideMenu"
 * notification leads to hideMask.
 */
#include "ui/menus/DropdownMenuController.h"

#include "platform/core/Guarded.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

using hv::Rect;

std::shared_ptr<DropdownMenuController> DropdownMenuController::initDropdownMenuWithFrame(Rect frame, std::vector<std::string> titles,
                                                                           std::vector<ConditionMenuItems> lists) {
    auto menu = std::make_shared<DropdownMenuController>();
    menu->m_frame = frame;
    menu->titles_ = std::move(titles);
    menu->menuItems_ = std::move(lists);
    // This only reserves room; the entries themselves are added as "0-0" when a title is opened.
    menu->btnIndexArray_.reserve(menu->titles_.size());
    return menu;
}

DropdownMenuController::~DropdownMenuController() {
    if (observer_) hv::NotificationCenter::defaultCenter().removeObserver(observer_);
}

// With the frame at y 64 on a screen 667 high this gives 603.
double DropdownMenuController::heightBelowBar() const { return hv::Screen::mainSize().height - m_frame.y(); }

void DropdownMenuController::viewDidLoad() {
    auto v = view();
    v->setFrame(m_frame);
    // Later subviews lie on top, so the mask goes in first, then the panel, and the strip last;
    // the mask must not cover the other two.
    v->addSubview(mask());
    v->addSubview(showList()->view());
    addChildViewController(showList());
    v->addSubview(dropdownButton());
    observer_ = hv::NotificationCenter::defaultCenter().addObserver(
        "hideMenu", hv::guarded(this, [this](const hv::Notification&) { hideMask(); }));
}

const std::shared_ptr<DropdownButton>& DropdownMenuController::dropdownButton() {
    if (!dropdownButton_) {
        dropdownButton_ = DropdownButton::initWithFrame(Rect(0, 0, m_frame.width(), m_frame.height()), titles_);
        // shared_from_this requires that a shared_ptr already owns this controller, so the lazy
        // getters cannot be used from its constructor.
        dropdownButton_->setDelegate(std::dynamic_pointer_cast<DropdownMenuController>(shared_from_this()));
    }
    return dropdownButton_;
}

const std::shared_ptr<ConditionDoubleTableView>& DropdownMenuController::showList() {
    if (!showList_) {
        showList_ = ConditionDoubleTableView::initWithFrame(m_frame);
        showList_->setDelegate(std::dynamic_pointer_cast<DropdownMenuController>(shared_from_this()));
    }
    return showList_;
}

const hv::ViewPtr& DropdownMenuController::mask() {
    if (!mask_) {
        mask_ = std::make_shared<hv::View>(Rect(0, 0, m_frame.width(), heightBelowBar()));
        mask_->setBackgroundColor(hv::Color{0, 0, 0, 0.3});
        mask_->setHidden(true);
        mask_->setAccessibilityIdentifier("dropdownMask");
        mask_->setAccessibilityLabel("關閉");  // a tap on the dimmed screen closes the menu
        mask_->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
            hv::guarded(this, [this](hv::GestureRecognizer&) { hideDropdownMenu(); })));
    }
    return mask_;
}

void DropdownMenuController::showDropdownMenu(long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= menuItems_.size()) return;
    mask()->setHidden(false);
    auto v = view();
    // While closed the view is just as large as the strip. It has to reach down to the screen's
    // bottom for the mask and the panel to lie within its bounds.
    v->setFrame(Rect(v->frame().x(), v->frame().y(), v->frame().width(), heightBelowBar()));
    btnSelectedIndex_ = index;
    // Opening title 2 first creates entries 0 to 2 as "0-0"; entries that already exist keep their
    // stored choice.
    if (btnIndexArray_.size() <= static_cast<std::size_t>(index)) btnIndexArray_.resize(index + 1, "0-0");
    showList()->showTableView(index, menuItems_[index], btnIndexArray_[index]);
}

// The mask and the view's size change at once, while the panel is marked hidden only when its
// animation ends.
void DropdownMenuController::hideDropdownMenu() {
    mask()->setHidden(true);
    view()->setFrame(m_frame);
    showList()->hideTableView();
}

void DropdownMenuController::selectedFirstValues(const std::vector<std::string>& values,
                                          const std::optional<std::string>& title) {
    if (btnSelectedIndex_ < 0 || values.empty()) return;
    if (title) dropdownButton()->selectedItemIndex(btnSelectedIndex_, *title);
    if (btnIndexArray_.size() <= static_cast<std::size_t>(btnSelectedIndex_))
        btnIndexArray_.resize(btnSelectedIndex_ + 1, "0-0");
    // The values "2" and "5" are stored as "2-5", the form showLastSelectedLeft splits again at
    // the next opening.
    btnIndexArray_[btnSelectedIndex_] = values.size() >= 2 ? values[0] + "-" + values[1] : "1-" + values[0];
    // Without a delegate the panel still closes, as p_returnSelectedValue does that after this
    // call, and hideMask then restores the view.
    if (auto d = delegate()) {
        d->dropdownSelectedLeftIndex(std::to_string(btnSelectedIndex_), values);
        hideDropdownMenu();
    }
}

// Run by "hideMenu", this also covers closes that bypass hideDropdownMenu, such as a tap on the
// panel's handle bar.
void DropdownMenuController::hideMask() {
    mask()->setHidden(true);
    view()->setFrame(m_frame);
}
