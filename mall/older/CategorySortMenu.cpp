/*
 * Draws a bar of tappable column titles and drops lists beneath it over a dimmed background. make
 * wires the lists, handles and background once; build then creates the columns from what the owner
 * has set. Taps arrive in menuTapped, where currentSelected_ and show_ decide between opening,
 * switching and closing. Lists, handles and background are added to the bar's superview, so the
 * bar must be in a view before a column is tapped. A chosen row goes back to the owner through
 * titleFor and didSelect.
 */
#include "mall/older/CategorySortMenu.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/MixUtil.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShapeView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
constexpr double kFontSize = 14;
const hv::Color kShaded{0.9, 0.9, 0.9, 1};

std::shared_ptr<hv::TableView> menuList(hv::Rect frame) {
    auto table = std::make_shared<hv::TableView>(frame);
    table->setRowHeight(CategorySortMenu::kRowHeight);
    return table;
}

// The handle and its grip start with no height; placeHandle gives them one when a list opens.
std::shared_ptr<hv::View> menuHandle(double width) {
    auto handle = std::make_shared<hv::View>(hv::Rect(0, 0, width, 0));
    handle->setBackgroundColor(MixUtil::colorFromHexRGB("f2f2f2"));
    handle->setBorderWidth(1);
    handle->setBorderColor(hv::Color::lightGray());
    auto grip = std::make_shared<hv::ImageView>(hv::Image::named("menu_2.png"));
    grip->setFrame(hv::Rect((width - 27) / 2, 0, 27, 0));
    grip->setAccessibilityLabel("收起");
    handle->addSubview(grip);
    return handle;
}

void placeHandle(hv::View& handle, double y, double height) {
    handle.setFrame(hv::Rect(0, y, handle.frame().width(), height));
    // The grip is the handle's first subview. It takes the handle's height so that both fold away
    // together; a subview added before it would be resized in its place.
    if (!handle.subviews().empty()) {
        const auto& grip = handle.subviews().front();
        grip->setFrame(hv::Rect(grip->frame().x(), 0, 27, height));
    }
}

// A small triangle pointing down, or up once turned half a circle.
std::vector<hv::PathElement> triangle(bool turned) {
    using K = hv::PathElement::Kind;
    // Both shapes fill the same 8 by 5 box, so turning the triangle needs no new frame.
    if (turned) return {{K::MoveTo, {0, 5}}, {K::LineTo, {8, 5}}, {K::LineTo, {4, 0}}, {K::LineTo, {0, 5}}};
    return {{K::MoveTo, {0, 0}}, {K::LineTo, {8, 0}}, {K::LineTo, {4, 5}}, {K::LineTo, {0, 0}}};
}
}  // namespace

CategorySortMenu::CategorySortMenu(hv::Point origin, double height)
    : hv::View(hv::Rect(origin.x, origin.y, hv::Screen::mainSize().width, height)), origin_(origin), height_(height) {}

// Two steps are needed because wire calls sharedFrom on this object, which requires a shared_ptr
// to own it already; inside the constructor none does yet.
std::shared_ptr<CategorySortMenu> CategorySortMenu::make(hv::Point origin, double height) {
    auto menu = std::make_shared<CategorySortMenu>(origin, height);
    menu->wire();
    return menu;
}

void CategorySortMenu::wire() {
    const double screen = hv::Screen::mainSize().width, w = frame().width(), bottom = origin_.y + height_;
    setBackgroundColor(hv::Color::white());
    // This line takes the lowest half point of the bar. The column titles are one point shorter
    // than the bar, so they leave it uncovered.
    auto line = std::make_shared<hv::View>(hv::Rect(0, height_ - 0.5, screen, 0.5));
    line->setBackgroundColor(hv::Color::lightGray());
    addSubview(line);

    // The lists are placed in the superview's coordinates, directly under the bar: an origin at y
    // 64 and a height of 40 put them at 104. They have no height while closed.
    tableView_ = menuList(hv::Rect(origin_.x, bottom, w / 2, 0));
    tableViewSon_ = menuList(hv::Rect(w / 2, bottom, w / 2, 0));
    tableViewSort_ = menuList(hv::Rect(origin_.x, bottom, w, 0));
    for (const auto& table : {tableView_, tableViewSon_, tableViewSort_}) {
        table->setDataSource(hv::sharedFrom(this));
        table->setDelegate(hv::sharedFrom(this));
    }
    // Each kind of list has its own handle, because a switch between kinds runs one closing and
    // one opening animation at the same time.
    bottomTouch_ = menuHandle(screen);
    bottomTouchSort_ = menuHandle(screen);
    for (const auto& handle : {bottomTouch_, bottomTouchSort_}) {
        handle->addGestureRecognizer(
            std::make_shared<hv::TapGestureRecognizer>(hv::guarded(this, [this](hv::GestureRecognizer&) { bottomTap(); })));
        auto drag = std::make_shared<hv::PanGestureRecognizer>();
        // The recogniser reports the distance since the drag began, while bottomTouchMoved wants
        // steps. last remembers the previous distance, so translations of 5 and then 12 are passed
        // on as 5 and 7. It returns to 0 at the end, ready for the next drag.
        drag->addAction(hv::guarded(this, [this, last = std::make_shared<double>(0)](hv::GestureRecognizer& g) {
            auto& pan = static_cast<hv::PanGestureRecognizer&>(g);
            const bool ended = pan.state() == hv::GestureRecognizer::State::Ended ||
                               pan.state() == hv::GestureRecognizer::State::Cancelled;
            const double moved = pan.translation().y - *last;
            *last = ended ? 0 : pan.translation().y;
            bottomTouchMoved(moved, ended);
        }));
        handle->addGestureRecognizer(drag);
    }
    // Transparent until a list opens: the first opening fades in like every later one
    // instead of starting from solid black.
    backGroundView_ = std::make_shared<hv::View>(hv::Rect(origin_.x, origin_.y, screen, hv::Screen::mainSize().height));
    backGroundView_->setBackgroundColor(hv::Color::black());
    backGroundView_->setAlpha(0);
    backGroundView_->setAccessibilityLabel("關閉");  // a tap on the dimmed screen closes the list
    backGroundView_->addGestureRecognizer(
        std::make_shared<hv::TapGestureRecognizer>(hv::guarded(this, [this](hv::GestureRecognizer&) { backgroundTapped(); })));
}

void CategorySortMenu::build() {
    // At least one column is kept even if the owner answers 0 or less, so the column width below
    // never divides by zero.
    numOfMenu_ = numberOfColumns ? std::max(1, numberOfColumns()) : 1;
    // Calling build again replaces the columns: the old titles and triangles leave the bar before
    // the list that holds them is emptied.
    for (auto& column : columns_) {
        column.title->removeFromSuperview();
        column.indicator->removeFromSuperview();
    }
    columns_.clear();
    const double w = frame().width(), part = w / numOfMenu_;
    for (int i = 0; i < numOfMenu_; ++i) {
        Column column;
        column.title = hv::Button::buttonWithType(hv::Button::Type::Custom);
        column.title->setFrame(hv::Rect(part * i, 0, part, height_ - 1));
        column.title->setBackgroundColor(hv::Color::white());
        column.title->titleLabel()->setFont(hv::Font::systemFontOfSize(kFontSize));
        column.title->setTitleColor(textColor);
        column.title->addTarget(hv::ControlEvent::TouchUpInside,
                                hv::guarded(this, [this, i](hv::Control&) { menuTapped(i); }));
        column.indicator = std::make_shared<hv::ShapeView>(hv::Rect(0, height_ / 2 - 2.5, 8, 5));
        column.indicator->fillColor = indicatorColor;
        column.indicator->strokeColor = indicatorColor;
        column.indicator->path = triangle(false);
        addSubview(column.title);
        addSubview(column.indicator);
        columns_.push_back(std::move(column));
        // The title comes after push_back because setTitle ignores a column that is not yet in
        // columns_.
        auto title = titleFor ? titleFor(MenuPath{i, 0, 0}) : std::nullopt;
        setTitle(i, title.value_or(""));
    }
}

int CategorySortMenu::columnAt(double x, double width, int columns) {
    // On a bar 320 wide with 3 columns, x = 250 gives 2.34 and so column 2. x = 320 would give 3
    // and is held at 2, the last column; a touch left of the bar gives 0.
    if (columns < 1 || width <= 0) return 0;
    return std::clamp(int(x / (width / columns)), 0, columns - 1);
}

std::string CategorySortMenu::titleOf(int column) const {
    // An unknown column reads as an empty title, so this may be called before build.
    if (column < 0 || std::size_t(column) >= columns_.size()) return {};
    return columns_[column].title->titleForState(hv::ControlState::Normal).value_or("");
}

bool CategorySortMenu::indicatorTurned(int column) const {
    return column >= 0 && std::size_t(column) < columns_.size() && columns_[column].turned;
}

void CategorySortMenu::setTitle(int column, const std::string& text) {
    if (column < 0 || std::size_t(column) >= columns_.size()) return;
    auto& c = columns_[column];
    c.title->setTitle(text);
    const double part = frame().width() / numOfMenu_;
    // The title is at most the column less 25 points; the triangle sits 8 points past it.
    const double textWidth = std::min(hv::TextMetrics::widthOfLine(text, hv::Font::systemFontOfSize(kFontSize)), part - 25);
    const double centre = part * (2 * column + 1) / 2;
    // The 4 taken off is half the triangle's width, so it is the triangle's centre that lies 8
    // points past the text. With two columns on a 320 wide bar, column 1 is centred at 240, and a
    // 60 point title puts the triangle's left edge at 240 + 30 + 4 = 274.
    c.indicator->setFrame(hv::Rect(centre + textWidth / 2 + 8 - 4, height_ / 2 - 2.5, 8, 5));
}

void CategorySortMenu::turnIndicator(int column, bool open) {
    if (column < 0 || std::size_t(column) >= columns_.size()) return;
    auto& c = columns_[column];
    // The flag changes at once, ahead of the animation, so indicatorTurned and menuTapped see the
    // state being moved to.
    c.turned = open;
    auto indicator = c.indicator;
    hv::View::animate(hv::Seconds(0.25), [indicator, open] { indicator->path = triangle(open); });
}

void CategorySortMenu::animateBackground(bool show) {
    // The animations capture this shared pointer instead of the menu, so they can finish even if
    // the menu goes away first.
    auto background = backGroundView_;
    if (show) {
        // The background goes in just below the bar, which therefore stays undimmed and tappable.
        // If it is still there from a fade that has not finished, it is kept and faded in again.
        if (auto* parent = superview(); parent && !background->superview()) {
            parent->insertSubviewBelow(background, this);
        }
        hv::View::animate(hv::Seconds(0.2), [background] { background->setAlpha(kDimmedAlpha); });
    } else {
        hv::View::animate(hv::Seconds(0.2), [background] { background->setAlpha(0); },
                          [background](bool) {
                              // If the menu was opened again during the fade, the alpha is no
                              // longer 0 and the background must stay.
                              if (background->alpha() == 0) background->removeFromSuperview();
                          });
    }
}

// Takes the parent list or the sort list; the child list has no height of its own and follows the
// parents. Nine rows are capped at six and give 6 * 38 = 228 points, four rows give 152.
double CategorySortMenu::openHeight(const hv::TableView& table) const {
    const std::size_t rows = &table == tableView_.get() ? categoryParent.size() : categorySort.size();
    return double(std::min(rows, kOpenRows)) * kRowHeight;
}

void CategorySortMenu::animateLists(bool parents, bool open) {
    auto* parent = superview();
    const double bottom = origin_.y + height_;
    std::vector<std::shared_ptr<hv::TableView>> lists =
        parents ? std::vector{tableView_, tableViewSon_} : std::vector{tableViewSort_};
    auto handle = parents ? bottomTouch_ : bottomTouchSort_;
    if (open) {
        if (!parent) return;
        const double height = openHeight(*lists.front());
        // Each list is set back to no height and reloaded before it unrolls. This also covers a
        // switch between two sort columns, where the list is already on screen and is added no
        // second time.
        for (const auto& list : lists) {
            list->setFrame(hv::Rect(list->frame().x(), bottom, list->frame().width(), 0));
            if (!list->superview()) parent->addSubview(list);
            list->reloadData();
        }
        placeHandle(*handle, bottom, 0);
        if (!handle->superview()) parent->addSubview(handle);
        // The handle travels with the lower edge of the lists: with the bar's bottom at 104 and a
        // height of 228 it ends at 332, 15 points high.
        hv::View::animate(hv::Seconds(0.3), [lists, handle, bottom, height] {
            for (const auto& list : lists) list->setFrame(hv::Rect(list->frame().x(), bottom, list->frame().width(), height));
            placeHandle(*handle, bottom + height, kHandleHeight);
        });
        return;
    }
    // Closing runs the lists back to no height, and they leave the superview in the completion
    // step so that the movement can be seen.
    hv::View::animate(
        hv::Seconds(0.3),
        [lists, handle, bottom] {
            for (const auto& list : lists) list->setFrame(hv::Rect(list->frame().x(), bottom, list->frame().width(), 0));
            placeHandle(*handle, bottom - kHandleHeight, 0);
        },
        [lists, handle](bool) {
            // A list opened again meanwhile stays.
            if (lists.front()->frame().height() > 0) return;
            for (const auto& list : lists) list->removeFromSuperview();
            handle->removeFromSuperview();
        });
}

void CategorySortMenu::menuTapped(int c) {
    if (c < 0 || c >= numOfMenu_) return;
    // The other columns are reset first, whichever way the tap goes on, so at most the tapped
    // column is left shaded with its triangle up.
    for (int i = 0; i < numOfMenu_; ++i)
        if (i != c) {
            if (columns_[i].turned) turnIndicator(i, false);
            columns_[i].title->setBackgroundColor(hv::Color::white());
        }
    // A second tap on the open column closes it. Once closed, show_ is false and the same column
    // opens again, although currentSelected_ still names it.
    if (c == currentSelected_ && show_) {
        closeCurrent();
        return;
    }
    // The old state is saved before currentSelected_ changes, since the next test compares old and
    // new. Going from column 0 to 2 closes the parent pair and opens the sort list; going from 1
    // to 2 closes nothing.
    const bool wasShown = show_;
    const int previous = currentSelected_;
    currentSelected_ = c;
    // The other kind of list closes first; the same kind is only refilled.
    if (wasShown && (previous == 0) != (c == 0)) animateLists(previous == 0, false);
    turnIndicator(c, true);
    // On a switch the background is already dimmed, so it is left alone.
    if (!wasShown) animateBackground(true);
    animateLists(c == 0, true);
    show_ = true;
    columns_[c].title->setBackgroundColor(kShaded);
}

// Works on currentSelected_ and leaves it unchanged, so the column can still be retitled or asked
// for after closing.
void CategorySortMenu::closeCurrent() {
    const int c = currentSelected_;
    turnIndicator(c, false);
    animateBackground(false);
    animateLists(c == 0, false);
    show_ = false;
    if (std::size_t(c) < columns_.size()) columns_[c].title->setBackgroundColor(hv::Color::white());
}

void CategorySortMenu::backgroundTapped() {
    // A tap that lands while the background is still fading out finds show_ false and starts no
    // second closing.
    if (show_) closeCurrent();
}

void CategorySortMenu::bottomTap() {
    if (show_) closeCurrent();
}

void CategorySortMenu::bottomTouchMoved(double dy, bool ended) {
    if (!show_ || currentSelected_ > 1) return;
    const bool parents = currentSelected_ == 0;
    auto& list = parents ? *tableView_ : *tableViewSort_;
    auto& handle = parents ? *bottomTouch_ : *bottomTouchSort_;
    // The height the list would have after this step; it is applied only if it fits the range
    // checked below.
    const double h = list.frame().height() + dy;
    // The parent pair keeps its six-row cap; the sort list may show all its rows.
    const double limit = parents ? openHeight(list) : double(categorySort.size()) * kRowHeight;
    // Outside the range neither lists nor handle move, so they stay joined. With eight sort orders
    // the list opens at 228 points and can be pulled down to 8 * 38 = 304.
    if (h >= 0 && h <= limit) {
        for (const auto& table : parents ? std::vector{tableView_, tableViewSon_} : std::vector{tableViewSort_})
            table->setFrame(hv::Rect(table->frame().x(), table->frame().y(), table->frame().width(), h));
        placeHandle(handle, handle.frame().y() + dy, kHandleHeight);
    }
    // A list 20 points high moved by -25 gives -5 and closes in mid-drag. Lifting the finger
    // closes it at whatever height it has; later steps of the same drag are stopped by the show_
    // test above.
    if (h < 0 || ended) closeCurrent();
}

void CategorySortMenu::reloadChildren() { tableViewSon_->reloadData(); }

// The result is both the tableTag reported to the owner and the index into the cell identifiers,
// so it has to stay within 0 to 2.
int CategorySortMenu::tagOf(const hv::TableView& table) const {
    if (&table == tableView_.get()) return 0;
    return &table == tableViewSon_.get() ? 1 : 2;
}

std::size_t CategorySortMenu::numberOfRowsInSection(hv::TableView& table, std::size_t) {
    switch (tagOf(table)) {
        case 0: return categoryParent.size();
        case 1: return categorySon.size();
        default: return categorySort.size();
    }
}

hv::TableViewCellPtr CategorySortMenu::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    // Each list has its own identifier, so the disclosure arrow set on parent rows cannot turn up
    // on a recycled child or sort row.
    static constexpr const char* kIds[] = {"DropDownMenuCell", "DropDownMenuSonCell", "DropDownMenuSortCell"};
    const int tag = tagOf(table);
    auto cell = table.dequeueReusableCellWithIdentifier(kIds[tag]);
    if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, kIds[tag]);
    cell->textLabel()->setFont(hv::Font::systemFontOfSize(kFontSize));
    // Rows are matched to the column by text, so a row is shaded when its name equals the title
    // shown, whichever way that title was set.
    const std::string current = titleOf(currentSelected_);
    std::string text;
    bool shaded = false;
    if (tag == 0 && path.row < categoryParent.size()) {
        // The open parent is found through the first child's categroyNoUp, so the children in
        // categorySon should all belong to one parent.
        const auto& parent = categoryParent[path.row];
        text = parent.categoryName;
        // The parent whose children are shown, and the one the column names, are shaded.
        shaded = (!categorySon.empty() && parent.categoryNo == categorySon.front().categroyNoUp) || text == current;
        cell->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);
    } else if (tag == 1 && path.row < categorySon.size()) {
        text = categorySon[path.row].categoryName;
        shaded = true;
    } else if (tag == 2 && path.row < categorySort.size()) {
        text = categorySort[path.row];
        shaded = text == current;
    }
    // Text and colour are set in every case, because a recycled cell keeps its old ones. A row
    // past the end of its list becomes blank and white.
    cell->textLabel()->setText(text);
    cell->setBackgroundColor(shaded ? kShaded : hv::Color::white());
    return cell;
}

void CategorySortMenu::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    // Without a didSelect callback a tap on a row changes nothing, not even the title.
    if (!didSelect) return;
    const MenuPath chosen{currentSelected_, tagOf(table), path.row};
    auto title = titleFor ? titleFor(chosen) : std::nullopt;
    // The menu is retitled and starts closing before didSelect runs, so the owner's callback
    // already sees isShown() as false. Without a title it stays open, and the owner can refill
    // categorySon and call reloadChildren from the callback. Row 3 of the sort list under column 1
    // is reported as {1, 2, 3}.
    if (title) {
        setTitle(currentSelected_, *title);
        closeCurrent();
    }
    didSelect(chosen);
}
