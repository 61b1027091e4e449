/*
 * Edits the column arrangement with two groups of buttons: chosen columns on top and optional ones
 * below. The subview order is the working arrangement; taps and drags reorder views, and
 * refreshTheNewestMenus later rebuilds the two record lists from it. A hidden placeholder is kept
 * at subview 0 of the top area, so the button in slot n sits at index n + 1, which the layout and
 * drag code rely on. The lists must be filled before initData creates the buttons.
 */
#include "news/columns/AnnounceMenuView.h"

#include <cmath>

#include "core/MixUtil.h"
#include "news/columns/AnnounceMenuEditBar.h"
#include "platform/core/Guarded.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace {

// Four columns share the width left by five gaps of 20: on a screen 380 wide, (380 - 100) / 4 =
// 70.
double menuSlotWidth() { return (hv::Screen::bounds().size.width - 100) / 4; }

}  // namespace

std::shared_ptr<AnnounceMenuView> AnnounceMenuView::make(hv::Rect frame) {
    auto view = std::make_shared<AnnounceMenuView>(frame);
    view->setBackgroundColor(hv::Color::white());
    view->menuOperationView = std::make_shared<hv::View>(hv::Rect(0, 0, frame.width(), 65));
    view->waitAreaTitleLabel = std::make_shared<hv::Label>(hv::Rect(20, 65, frame.width() - 40, 30));
    view->waitAreaTitleLabel->setText("點擊添加更多欄目");
    view->waitAreaTitleLabel->setFont(hv::Font::systemFontOfSize(13));
    view->waitAreaTitleLabel->setTextColor(hv::Color::gray());
    view->waitOperationView = std::make_shared<hv::ScrollView>(hv::Rect(0, 95, frame.width(), frame.height() - 95));
    view->addSubview(view->menuOperationView);
    view->addSubview(view->waitAreaTitleLabel);
    view->addSubview(view->waitOperationView);
    return view;
}

AnnounceMenuView::~AnnounceMenuView() {
    if (observing_) hv::NotificationCenter::defaultCenter().removeObserver(this, AnnounceMenuEditBar::kSortNotification);
}

// Slots count from 0, left to right and then down, with 45 between row tops. At a slot width of
// 70, slot 5 is column 1 of row 1, at x = 110 and y = 65.
hv::Rect AnnounceMenuView::calculateItemFrame(std::size_t slot) {
    double w = menuSlotWidth();
    return hv::Rect(double(slot % 4) * (w + 20) + 20, double(slot / 4) * 45 + 20, w, 25);
}

// Moves the title and the lower area along with the top area's height. The lower area takes what
// remains, never less than 0, and whetherInArea uses the stored height as its lower limit.
void AnnounceMenuView::setOperationHeight(double height) {
    operationViewHeight = height;
    menuOperationView->setFrame(hv::Rect(0, 0, frame().width(), height));
    waitAreaTitleLabel->setFrame(hv::Rect(20, height, frame().width() - 40, 30));
    waitOperationView->setFrame(hv::Rect(0, height + 30, frame().width(), std::max(0.0, frame().height() - height - 30)));
}

void AnnounceMenuView::initData(const hv::Button* sortButton) {
    dataChanged_ = false;
    auto self = hv::sharedFrom(this);
    for (std::size_t i = 0; i < userColumns.size(); ++i) {
        auto button = MenuButton::make(calculateItemFrame(i), self);
        button->setItemName(userColumns[i].menuName);
        button->menuNo = userColumns[i].menuNo;
        button->location = 0;
        menuOperationView->addSubview(button);
    }
    // Six columns give 1 * 45 + 65 = 110: the second row ends at 90, leaving 20 below it.
    setOperationHeight(double(userColumns.size() / 4) * 45 + 65);

    positionButton = std::make_shared<hv::Button>();
    positionButton->setBackgroundColor(hv::Color::white());
    positionButton->setTag(kPlaceholderTag);
    positionButton->setHidden(true);
    positionButton->setFrame(calculateItemFrame(0));
    MixUtil::drawDashedBorder(*positionButton, 15, 1, 4, 4, MixUtil::colorFromHexRGB("C8C8C8"), 0);
    // Index 0 is essential. The buttons already added move up by one, which gives the index offset
    // used everywhere else.
    menuOperationView->insertSubview(positionButton, 0);

    for (std::size_t i = 0; i < optionalColumns.size(); ++i) {
        auto button = MenuButton::make(calculateItemFrame(i), self);
        button->setItemName(optionalColumns[i].menuName);
        button->location = 1;
        button->menuNo = optionalColumns[i].menuNo;
        button->setMovesUpOnTap(true);
        waitOperationView->addSubview(button);
    }
    // Nine optional columns give 2 * 45 + 45 = 135, exactly where the third row ends.
    waitOperationView->setContentSize({hv::Screen::bounds().size.width, double(optionalColumns.size() / 4) * 45 + 45});

    sortButton_ = sortButton;
    // Registers once however often initData runs; the callback reads sortButton_ when it fires, so
    // a newer button takes effect.
    if (!observing_) {
        observing_ = true;
        hv::NotificationCenter::defaultCenter().addObserver(
            AnnounceMenuEditBar::kSortNotification,
            [this](const hv::Notification& note) {
                // Only the switches of this editor's own title bar.
                const auto* sender = std::any_cast<const hv::Button*>(&note.object);
                // A notification without a button of the expected pointer type is ignored too.
                // With no sort button set, every switch is accepted.
                if (sortButton_ && (!sender || *sender != sortButton_)) return;
                sortButtonClick();
            },
            std::weak_ptr<const void>(weak_from_this()));
    }
}

// Toggles visibility instead of setting it from a mode, so it has to run exactly once per switch
// to stay in step with the title bar.
void AnnounceMenuView::sortButtonClick() {
    waitAreaTitleLabel->setHidden(!waitAreaTitleLabel->isHidden());
    waitOperationView->setHidden(!waitOperationView->isHidden());
    // Each button reacts as its own observer would, after the editor.
    std::vector<std::shared_ptr<MenuButton>> all = chosenButtons();
    for (const auto& v : waitOperationView->subviews())
        if (auto b = std::dynamic_pointer_cast<MenuButton>(v)) all.push_back(b);
    for (const auto& b : all) b->sortButtonClick();
}

std::vector<std::shared_ptr<MenuButton>> AnnounceMenuView::chosenButtons() const {
    std::vector<std::shared_ptr<MenuButton>> out;
    for (const auto& v : menuOperationView->subviews())
        if (auto b = std::dynamic_pointer_cast<MenuButton>(v)) out.push_back(b);
    return out;
}

// Returns 0 for a button outside the top area. That is the placeholder's index, and panStateChange
// takes it to mean no move.
std::size_t AnnounceMenuView::indexOfButton(const MenuButton& button) const {
    const auto& views = menuOperationView->subviews();
    for (std::size_t i = 0; i < views.size(); ++i)
        if (views[i].get() == &button) return i;
    return 0;
}

// Pools the records of both lists, then draws them out again in view order. Afterwards the lists
// match the screen, and the changed mark is cleared.
void AnnounceMenuView::refreshTheNewestMenus() {
    dataChanged_ = false;
    std::vector<WebMenu> pool = userColumns;
    pool.insert(pool.end(), optionalColumns.begin(), optionalColumns.end());
    userColumns.clear();
    optionalColumns.clear();
    // Moves the first record with this number out of the pool, so a record cannot be used twice. A
    // number without a record adds nothing, and records left in the pool are dropped.
    auto take = [&pool](const std::string& menuNo, std::vector<WebMenu>& into) {
        for (auto it = pool.begin(); it != pool.end(); ++it)
            if (it->menuNo == menuNo) {
                into.push_back(std::move(*it));
                pool.erase(it);
                return;
            }
    };
    const auto& chosen = menuOperationView->subviews();
    // Starts at 1 to pass over the placeholder.
    for (std::size_t i = 1; i < chosen.size(); ++i)
        if (auto b = std::dynamic_pointer_cast<MenuButton>(chosen[i])) take(b->menuNo, userColumns);
    for (const auto& v : waitOperationView->subviews())
        if (auto b = std::dynamic_pointer_cast<MenuButton>(v)) take(b->menuNo, optionalColumns);
}

void AnnounceMenuView::changeFromTopToBottom(MenuButton& button) {
    dataChanged_ = true;
    // Keeps the button alive while it has no parent view; the same is done for the opposite move.
    auto keep = std::static_pointer_cast<MenuButton>(button.shared_from_this());
    button.removeFromSuperview();
    button.location = 1;
    button.setTitleColor(hv::Color::black());
    if (button.deleteBtn()) button.deleteBtn()->setHidden(true);
    button.attachPan(false);
    // Goes in at the front, so a column just removed becomes the first optional one.
    waitOperationView->insertSubview(keep, 0);
    button.setMovesUpOnTap(true);
    animationForWholeView();
}

void AnnounceMenuView::changeFromBottomToTop(MenuButton& button) {
    dataChanged_ = true;
    auto keep = std::static_pointer_cast<MenuButton>(button.shared_from_this());
    button.removeFromSuperview();
    button.location = 0;
    if (button.deleteBtn()) button.deleteBtn()->setHidden(true);
    // The column currently being shown gets its red title back when it returns to the top.
    button.setTitleColor(button.itemName() == currentSelectedMenuName ? hv::Color::red() : hv::Color::black());
    // Appended at the end, so an added column becomes the last chosen one. The newest column gets
    // no drag gesture.
    menuOperationView->addSubview(keep);
    if (!button.isNewest()) button.attachPan(true);
    button.setMovesUpOnTap(false);
    animationForWholeView();
}

void AnnounceMenuView::btnClick(const std::string& name, std::size_t index) {
    if (operationBlock) operationBlock(name, index);
}

void AnnounceMenuView::btnLongPressClick() {
    if (longPressBlock) longPressBlock();
}

// Lays out both areas from their subview order, so the views have to be in their new places before
// this call. The placeholder is skipped and hidden, which ends any drag display.
void AnnounceMenuView::animationForWholeView() {
    const auto chosen = menuOperationView->subviews();
    for (std::size_t j = 0; j < chosen.size(); ++j)
        if (chosen[j] != positionButton && j >= 1) chosen[j]->setFrame(calculateItemFrame(j - 1));
    positionButton->setHidden(true);
    const auto optional = waitOperationView->subviews();
    for (std::size_t j = 0; j < optional.size(); ++j)
        if (std::dynamic_pointer_cast<MenuButton>(optional[j])) optional[j]->setFrame(calculateItemFrame(j));
    setOperationHeight(double(chosen.size() / 4) * 45 + 65);
}

// orignalIndex is a subview index, so the placeholder goes to slot orignalIndex - 1, where the
// drag began. The button grows by 2 on each side: 70 by 25 becomes 74 by 29.
void AnnounceMenuView::panBegin(MenuButton& button, std::size_t orignalIndex) {
    if (orignalIndex >= 1) positionButton->setFrame(calculateItemFrame(orignalIndex - 1));
    positionButton->setHidden(false);
    hv::Rect f = button.frame();
    button.setFrame(hv::Rect(f.x() - 2, f.y() - 2, f.width() + 4, f.height() + 4));
    button.setLarged(true);
}

// The left and top edges are outside, while the right and bottom edges are inside.
bool AnnounceMenuView::whetherInArea(hv::Point p) const {
    return p.x > 0 && p.y > 0 && p.x <= hv::Screen::bounds().size.width && p.y <= operationViewHeight;
}

// Turns the finger's position into a target slot and reorders the views when that slot differs
// from the button's own. Points outside the top area change nothing, though the placeholder may
// already have been shown.
void AnnounceMenuView::panStateChange(hv::Point point, MenuButton& button, std::size_t index) {
    if (positionButton->isHidden()) {
        if (index >= 1) positionButton->setFrame(calculateItemFrame(index - 1));
        positionButton->setHidden(false);
    }
    if (!whetherInArea(point)) return;
    const double w = menuSlotWidth();
    // A column begins at its slot's left edge. At a slot width of 70, x = 205 gives (205 - 110) /
    // 90 + 1 = 2.05, so column 2; x = 380 gives 4, which needs the limit below.
    std::size_t column = point.x <= w + 40 ? 0 : std::size_t(std::trunc((point.x - w - 40) / (w + 20) + 1));
    // A point on the area's right edge still belongs to the last column of its row.
    column = std::min<std::size_t>(column, 3);
    // Already multiplied by four, so it is the first slot of the row: y = 70 gives 4, and with
    // column 2 the target is slot 6.
    std::size_t row = point.y <= 65 ? 0 : 4 * std::size_t(std::trunc((point.y - 25 - 40) / 45 + 1));
    std::size_t target = column + row;
    const std::size_t count = menuOperationView->subviews().size();
    // Slot 0 is fixed and takes no dragged column. The count includes the placeholder, so the last
    // slot is count - 2: with 7 subviews, slots 1 to 5 are possible targets and 6 is ignored.
    if (index == 0 || target == index - 1 || target == 0 || count < 2 || target > count - 2) return;
    dataChanged_ = true;
    // Successive swaps with the neighbour, so the columns in between shift by one place.
    std::size_t at = index;
    // The target slot sits at index target + 1. Moving index 3 to slot 5 swaps 3-4, 4-5 and 5-6,
    // and the two columns passed each step back one place.
    while (at < target + 1) {
        exchangeChildviewAtIndex(at, at + 1);
        ++at;
    }
    while (at > target + 1) {
        exchangeChildviewAtIndex(at, at - 1);
        --at;
    }
    positionButton->setFrame(calculateItemFrame(target));
    // Set only for the layout call, so the raw pointer does not outlive this step.
    dragged_ = &button;
    animationForTopView();
    dragged_ = nullptr;
}

// Out-of-range or equal indexes are ignored. Works on a copy of the view list, which keeps both
// views alive while they are detached.
void AnnounceMenuView::exchangeChildviewAtIndex(std::size_t index, std::size_t other) {
    auto views = menuOperationView->subviews();
    if (index >= views.size() || other >= views.size() || index == other) return;
    std::size_t low = std::min(index, other), high = std::max(index, other);
    auto lowView = views[low], highView = views[high];
    // The higher view moves first. Swapping 1 and 3 in P, A, B, C gives P, C, A, B and then, once
    // A is taken out and put back at 3, P, C, B, A.
    highView->removeFromSuperview();
    menuOperationView->insertSubview(highView, low);
    lowView->removeFromSuperview();
    menuOperationView->insertSubview(lowView, high);
}

// Lays out the top area alone during a drag; unlike animationForWholeView it leaves the
// placeholder visible and the area's height unchanged.
void AnnounceMenuView::animationForTopView() {
    const auto chosen = menuOperationView->subviews();
    for (std::size_t j = 1; j < chosen.size(); ++j) {
        // The dragged column stays under the finger.
        if (chosen[j] != positionButton && chosen[j].get() != dragged_) chosen[j]->setFrame(calculateItemFrame(j - 1));
    }
}
