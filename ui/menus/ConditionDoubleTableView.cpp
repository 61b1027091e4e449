/*
 * Runs a dropdown panel of one or two tables and reports the picked row to its delegate.
 * showTableView stores the lists, lets p_hideList fill and measure the tables, restores the saved
 * choice and then animates the panel to its full height. A tap updates the selected indexes and
 * may end in p_returnSelectedValue, which informs the delegate before it starts the close. Closing
 * runs p_hideList again, now inside an animation, whose completion hides the view and posts
 * "hideMenu".
 */
#include "ui/menus/ConditionDoubleTableView.h"

#include <algorithm>

#include "platform/core/Guarded.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

using hv::Rect;

namespace {
const char* kLeftCell = "leftTableViewCellIdentifider";
const char* kRightCell = "rightTableViewCellIdentifider";
hv::Color grey(int level) { return hv::Color::rgb(level, level, level); }
}  // namespace

std::shared_ptr<ConditionDoubleTableView> ConditionDoubleTableView::initWithFrame(Rect frame) {
    auto panel = std::make_shared<ConditionDoubleTableView>();
    panel->m_Frame = frame;
    return panel;
}

void ConditionDoubleTableView::viewDidLoad() {
    auto v = view();
    // y is the strip's height in the parent's coordinates, so the panel hangs directly below the
    // strip. totalHeight is 0 until p_hideList has measured a menu.
    v->setFrame(Rect(0, m_Frame.height(), m_Frame.width(), totalHeight));
    // The tables keep their full height while the panel's own height is animated, so clipping is
    // what makes them appear to unroll.
    v->setClipsToBounds(true);
    v->addSubview(firstTableView());
    v->addSubview(secondTableView());
    v->addSubview(handleView());
    v->setHidden(true);
}

const std::shared_ptr<hv::TableView>& ConditionDoubleTableView::firstTableView() {
    // Both tables are made in one pass, so testing the first slot is enough, and secondTableView
    // just calls this function before returning its own.
    if (!firstTableView_) {
        auto self = std::dynamic_pointer_cast<ConditionDoubleTableView>(shared_from_this());
        for (auto* slot : {&firstTableView_, &secondTableView_}) {
            bool left = slot == &firstTableView_;
            auto t = std::make_shared<hv::TableView>(Rect(), hv::TableView::Style::Plain);
            t->setDataSource(std::static_pointer_cast<hv::TableViewDataSource>(self));
            t->setDelegate(std::static_pointer_cast<hv::TableViewDelegate>(self));
            t->setTableFooterView(std::make_shared<hv::View>());
            t->setSeparatorInset({});
            std::string id = left ? kLeftCell : kRightCell;
            // id is captured by value because the factory outlives this pass of the loop.
            t->registerCellFactory(id, [id] { return std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, id); });
            t->setBackgroundColor(left ? grey(243) : hv::Color::white());
            *slot = t;
        }
    }
    return firstTableView_;
}

const std::shared_ptr<hv::TableView>& ConditionDoubleTableView::secondTableView() {
    firstTableView();
    return secondTableView_;
}

const hv::ViewPtr& ConditionDoubleTableView::handleView() {
    if (!handleView_) {
        handleView_ = std::make_shared<hv::View>();
        handleView_->setBackgroundColor(hv::Color::white());
        auto image = std::make_shared<hv::ImageView>(hv::Image::named("dropdownline"));
        // p_hideList finds the picture and the line again by the tags 1001 and 1002 to place them.
        image->setTag(1001);
        handleView_->addSubview(image);
        auto line = std::make_shared<hv::View>();
        line->setBackgroundColor(grey(235));
        line->setTag(1002);
        handleView_->addSubview(line);
        std::weak_ptr<ConditionDoubleTableView> weak =
            std::dynamic_pointer_cast<ConditionDoubleTableView>(shared_from_this());
        handleView_->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
            hv::guarded(this, [this](hv::GestureRecognizer&) { hideTableView(); })));
        handleView_->setAccessibilityIdentifier("dropdownline");
        handleView_->setAccessibilityLabel("收起");
    }
    return handleView_;
}

void ConditionDoubleTableView::showAndHideList(bool hidden) {
    view()->setHidden(hidden);
    // showTableView decides between opening and closing by this flag, so it has to change together
    // with the view's visibility.
    m_isHidden = hidden;
}

// "2-5" sets the indexes 2 and 5. Text without a dash sets just the first and leaves the second as
// it was; a part that cannot be read as a number counts as 0.
void ConditionDoubleTableView::showLastSelectedLeft(const std::string& text) {
    auto number = [](const std::string& s) {
        try {
            return std::stol(s);
        } catch (...) {
            return 0L;
        }
    };
    auto dash = text.find('-');
    firstSelectedIndex = number(text.substr(0, dash));
    if (dash != std::string::npos) secondSelectedIndex = number(text.substr(dash + 1));
}

// Refills the tables from showItems_, recomputes totalHeight and leaves the panel at height 0.
// showTableView uses that as the starting state of its opening, hideTableView as the end state of
// its closing animation.
void ConditionDoubleTableView::p_hideList() {
    leftArray_.clear();
    rightItems_.clear();
    rightArray_.clear();
    // The accessors create the tables on first use, which makes the bare member pointers further
    // down valid.
    firstTableView()->reloadData();
    secondTableView()->reloadData();

    double width = m_Frame.width();
    long n;
    if (!showItems_.isTwoLevel()) {
        firstTableView_->setHidden(true);
        rightArray_ = showItems_.list;
        // The height is kept between 3 and 6 rows: 2 entries still get 3 * 44 = 132 points, and 10
        // entries get 6 * 44 = 264 and have to be scrolled.
        n = std::clamp<long>(static_cast<long>(rightArray_.size()), 3, 6);
        secondTableView_->setFrame(Rect(0, 0, width, n * kRowHeight));
    } else {
        firstTableView_->setHidden(false);
        // rightArray_ stays empty here, so the right table has no rows until a main entry is
        // tapped.
        leftArray_ = showItems_.list;
        rightItems_ = *showItems_.subLists;
        // The main list alone sets the height of both tables; a longer sub-list scrolls within it.
        n = std::clamp<long>(static_cast<long>(leftArray_.size()), 3, 6);
        firstTableView_->setFrame(Rect(0, 0, width / 2, n * kRowHeight));
        secondTableView_->setFrame(Rect(width / 2, 0, width / 2, n * kRowHeight));
    }
    auto& bar = handleView();
    bar->setFrame(Rect(0, n * kRowHeight, width, kBarHeight));
    bar->viewWithTag(1001)->setFrame(Rect(width / 2 - 8, 5, 16, 8));
    bar->viewWithTag(1002)->setFrame(Rect(0, 17, hv::Screen::mainSize().width, 1));
    // Four rows give 4 * 44 + 18 = 194.
    totalHeight = n * kRowHeight + kBarHeight;

    (showItems_.isTwoLevel() ? firstTableView_ : secondTableView_)->reloadData();
    view()->setFrame(Rect(0, m_Frame.height(), width, 0));
}

void ConditionDoubleTableView::showTableView(long index, const ConditionMenuItems& showItems,
                                             const std::string& selected) {
    // The lists are replaced even if this call turns out to be a close, and p_hideList then
    // refills the tables from the new ones.
    showItems_ = showItems;
    if (m_isHidden || index != m_selectedIndex) {
        m_selectedIndex = index;
        ++generation_;
        showAndHideList(false);
        p_hideList();
        showLastSelectedLeft(selected);
        // p_hideList reloaded the tables before the saved choice was read, so they are reloaded
        // for the checkmark to follow the new indexes.
        firstTableView_->reloadData();
        secondTableView_->reloadData();
        auto v = view();
        hv::View::animate(hv::Seconds(kAnimationDuration), [&] {
            v->setFrame(Rect(0, m_Frame.height(), m_Frame.width(), totalHeight));
        });
    } else {
        hideTableView();
    }
}

void ConditionDoubleTableView::hideTableView() {
    unsigned closing = generation_;
    hv::View::animate(hv::Seconds(kAnimationDuration), [this] { p_hideList(); }, hv::guarded(this, [this, closing](bool) {
        if (generation_ != closing) return;  // reopened meanwhile: this close is void
        showAndHideList(true);
        // The index travels as a std::string, such as "1", because DropdownButton::hideMenu looks
        // for exactly that type and parses it back to find the arrow to reset.
        hv::NotificationCenter::defaultCenter().post("hideMenu", std::string(std::to_string(m_selectedIndex)));
    }));
}

std::size_t ConditionDoubleTableView::numberOfRowsInSection(hv::TableView& table, std::size_t) {
    // Both tables use this object as data source and delegate, so they are told apart by address.
    return &table == firstTableView_.get() ? leftArray_.size() : rightArray_.size();
}

hv::TableViewCellPtr ConditionDoubleTableView::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    bool left = &table == firstTableView_.get();
    auto cell = table.dequeueReusableCellWithIdentifier(left ? kLeftCell : kRightCell);
    const auto& list = left ? leftArray_ : rightArray_;
    cell->textLabel()->setText(path.row < list.size() ? list[path.row]->showName() : std::string());
    cell->textLabel()->setFont(hv::Font::systemFontOfSize(13));
    cell->textLabel()->setTextColor(grey(68));
    if (left) {
        cell->setBackgroundColor(grey(235));
        auto selected = std::make_shared<hv::View>();
        selected->setBackgroundColor(grey(243));
        cell->setSelectedBackgroundView(selected);
        cell->setAccessoryType(hv::TableViewCell::AccessoryType::None);
    } else {
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
        // Both halves of the choice must match: with "2-5" stored, row 5 is ticked only while
        // clickIndex, the main entry last tapped, is 2.
        bool mark = firstSelectedIndex == clickIndex && static_cast<long>(path.row) == secondSelectedIndex;
        // Set in both cases, since a reused cell may still carry the tick of an earlier row.
        cell->setAccessoryType(mark ? hv::TableViewCell::AccessoryType::Checkmark
                                    : hv::TableViewCell::AccessoryType::None);
        cell->setTintColor(hv::Color::red());
    }
    return cell;
}

// In a two-level menu, tapping a main entry that has sub-choices fills the right table and leaves
// the panel open. A main entry without them, or a row on the right, completes the choice through
// p_returnSelectedValue.
void ConditionDoubleTableView::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    long row = static_cast<long>(path.row);
    noRightIndex = -1;
    if (&table == firstTableView_.get()) {
        if (!rightItems_.empty()) {
            rightArray_ = static_cast<std::size_t>(row) < rightItems_.size() ? rightItems_[row] : ConditionMenuList{};
            clickIndex = row;
            if (!rightArray_.empty()) {
                secondTableView_->reloadData();
            } else {
                // A noRightIndex other than -1 tells p_returnSelectedValue to send one value and
                // to take the title from the main list.
                firstSelectedIndex = noRightIndex = row;
                p_returnSelectedValue(row);
            }
        } else {
            firstSelectedIndex = 0;
            p_returnSelectedValue(row);
            firstTableView_->reloadData();
        }
    } else {
        // In a two-level menu the main entry tapped earlier becomes the chosen one only now, when
        // one of its sub-rows is picked.
        firstSelectedIndex = clickIndex;
        secondSelectedIndex = row;
        p_returnSelectedValue(row);
        secondTableView_->reloadData();
    }
}

// Picking sub-row 4 under main row 2 sends "2" and "4" with the sub-row's name as title; main row
// 3 without sub-choices sends just "3" with its own name.
void ConditionDoubleTableView::p_returnSelectedValue(long row) {
    auto d = delegate();
    // Without a live delegate the pick is dropped and the panel stays open.
    if (!d) return;
    auto name = [](const ConditionMenuList& list, long r) -> std::optional<std::string> {
        if (r < 0 || static_cast<std::size_t>(r) >= list.size()) return std::nullopt;
        return list[r]->showName();
    };
    long a = std::max(0L, firstSelectedIndex);
    std::vector<std::string> values;
    std::optional<std::string> title;
    if (noRightIndex == -1) {
        values = {std::to_string(a), std::to_string(row)};
        title = name(rightArray_, row);
        // "全部" alone would not say what it covers, so the main entry's name replaces it. A single
        // list leaves leftArray_ empty, which gives no title, and the strip then keeps its text.
        if (title == ConditionMenuEntry::kAll) title = name(leftArray_, a);
    } else {
        values = {std::to_string(a)};
        title = name(leftArray_, row);
    }
    d->selectedFirstValues(values, title);
    noRightIndex = -1;
    hideTableView();
}
