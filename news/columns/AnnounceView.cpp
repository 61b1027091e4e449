/*
 * Joins the column bar, the swiping pages and the column editor, and keeps the three on the same
 * column. A column picked in the bar comes back through the delegate call, which moves the pages
 * and recolours the editor's buttons; a swipe goes the other way, from the pages to the bar.
 * Closing the editor after a change rebuilds its lists, then the bar and pages from them, and last
 * hands them to the controller for storing.
 */
#include "news/columns/AnnounceView.h"

#include "news/columns/AnnounceMenuEditBar.h"
#include "news/columns/AnnounceMenuView.h"
#include "news/columns/AnnounceViewController.h"
#include "news/columns/AnnounceListView.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

std::shared_ptr<AnnounceView> AnnounceView::initWithFrame(hv::Rect frame, std::vector<WebMenu> menuArry,
                                                          std::vector<WebMenu> optionalArray,
                                                          std::shared_ptr<AnnounceViewController> owner) {
    auto view = std::make_shared<AnnounceView>(frame);
    // Must precede comInit, which locks the controller to give it to the pages.
    view->controller = owner;
    view->comInit(std::move(menuArry), std::move(optionalArray));
    return view;
}

void AnnounceView::comInit(std::vector<WebMenu> menus, std::vector<WebMenu> optional) {
    const double W = frame().width(), H = frame().height();
    const double screenHeight = hv::Screen::bounds().size.height;

    arrow_ = std::make_shared<hv::Button>();
    arrow_->setImage(hv::Image::named("arrow_down"));
    arrow_->setFrame(hv::Rect(W - 40, 0, 40, 40));
    arrow_->setAccessibilityIdentifier("欄目");
    arrow_->setAccessibilityLabel("欄目");
    arrow_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { menuButtonClick(); }));

    menuBar_ = ColumnMenuBar::initWithFrame(hv::Rect(0, 0, W - 40, 40), menus);
    menuBar_->setDelegate(hv::sharedFrom(this));

    dealBar_ = AnnounceMenuEditBar::make(hv::Rect(0, 0, W - 40, 40));

    // On a screen 667 high this is y -627 and height 563, so the closed editor ends at -64.
    // Opening adds 667: it then runs from 40, just under the bar, to 603.
    menuView_ = AnnounceMenuView::make(hv::Rect(0, 40 - screenHeight, W, screenHeight - 64 - 40));
    menuView_->userColumns = menus;
    menuView_->optionalColumns = optional;
    // Closing comes first because it may rebuild the bar; the column is then chosen by name, as
    // its index may have changed.
    menuView_->operationBlock = hv::guarded(this, [this](const std::string& name, std::size_t) {
        menuButtonClick();
        menuBar_->operationFromBlock(name);
    });
    menuView_->longPressBlock = hv::guarded(this, [this] { dealBar_->dealButtonClick(*dealBar_->dealButton); });
    menuView_->initData(dealBar_->dealButton.get());
    // Closed, the editor lies above the screen; hidden too, so nothing reads it there.
    menuView_->setHidden(true);

    scrollPage_ = ScrollPageView::initWithFrame(hv::Rect(0, 40, W, H - 50 - 40));
    scrollPage_->setBackgroundColor(hv::Color::white());
    scrollPage_->setDelegate(hv::sharedFrom(this));

    addSubview(scrollPage_);
    addSubview(menuView_);
    addSubview(menuBar_);
    addSubview(dealBar_);
    addSubview(arrow_);

    auto owner = controller.lock();
    // The pages are filled before the first selection, since selecting a column moves them.
    scrollPage_->setContentOfTables(menus, owner, owner, owner);
    menuBar_->clickButtonAtIndex(0);
}

bool AnnounceView::isEditorOpen() const { return !dealBar_->isHidden(); }

void AnnounceView::menuButtonClick() {
    dealBar_->setHidden(!dealBar_->isHidden());
    const double screenHeight = hv::Screen::bounds().size.height;
    hv::Rect f = menuView_->frame();
    // The direction is read from the frame: a closed editor has a negative y, an open one stands
    // at 40. It has to stay in step with the title bar's hidden flag, which isEditorOpen reads.
    bool opening = f.y() < 0;
    menuView_->setFrame(hv::Rect(f.x(), f.y() + (opening ? screenHeight : -screenHeight), f.width(), f.height()));
    menuView_->setHidden(!opening);
    // The open editor covers the pages, and its title bar the column bar.
    scrollPage_->setHidden(opening);
    menuBar_->setHidden(opening);
    arrow_->setImage(hv::Image::named(opening ? "arrow_up" : "arrow_down"));
    if (!dealBar_->isHidden()) return;
    dealBar_->resetMenu();
    if (!menuView_->isDataChanged()) return;
    // Until this call the two lists still hold the columns from before the edit.
    menuView_->refreshTheNewestMenus();
    updateMeauAndPage(menuView_->userColumns);
    if (auto owner = controller.lock()) owner->saveUserColumns(menuView_->userColumns, menuView_->optionalColumns);
}

void AnnounceView::updateMeauAndPage(const std::vector<WebMenu>& menus) {
    menuBar_->createMenuItems(menus);
    auto owner = controller.lock();
    scrollPage_->setContentOfTables(menus, owner, owner, owner);
    // Looked up by name because editing may have moved the column: one dragged from 2 to 4 is
    // selected at 4, and one no longer chosen gives a negative index and falls back to 0.
    long index = menuBar_->findIndexByItemName(menuView_->currentSelectedMenuName);
    menuBar_->clickButtonAtIndex(index < 0 ? 0 : std::size_t(index));
}

void AnnounceView::didColumnMenuBarSelectButtonAtIndex(std::size_t index) {
    scrollPage_->moveScrollowViewAthIndex(index);
    const auto& views = menuView_->menuOperationView->subviews();
    for (std::size_t j = 0; j < views.size(); ++j) {
        auto* button = dynamic_cast<hv::Button*>(views[j].get());
        if (!button || views[j] == menuView_->positionButton) continue;
        // j counts skipped subviews too, and column buttons are expected from subview 1 on: column
        // 2 matches subview 3. The title noted below is what updateMeauAndPage searches for.
        bool selected = j == index + 1;
        button->setTitleColor(selected ? hv::Color::red() : hv::Color::black());
        if (selected) menuView_->currentSelectedMenuName = button->titleForState(hv::ControlState::Normal).value_or("");
    }
}

bool AnnounceView::isScrollPageViewReloding() {
    // Without a current table the answer is false.
    auto list = scrollPage_->currentCustomTableView();
    return list && list->reloading();
}

void AnnounceView::didScrollPageViewChangedPage(std::size_t page) {
    menuBar_->changeButtonStateAtIndex(page);
    scrollPage_->freshContentTableAtIndex(page);
}
