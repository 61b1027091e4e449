/*
 * Lays out one text button per column in a horizontal strip and turns a tap into a page selection.
 * Building copies the column list and notes each button's width and right edge in that copy;
 * scrolling later reads those edges. A tap by finger, by index or by name takes one path, which
 * asks the delegate first and then marks the button, so without a delegate such a tap selects
 * nothing.
 */
#include "news/columns/ColumnMenuBar.h"

#include <cmath>

#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMetrics.h"

std::shared_ptr<ColumnMenuBar> ColumnMenuBar::initWithFrame(hv::Rect frame, const std::vector<WebMenu>& items) {
    auto bar = std::make_shared<ColumnMenuBar>(frame);
    bar->createMenuItems(items);
    return bar;
}

void ColumnMenuBar::createMenuItems(const std::vector<WebMenu>& items) {
    buttons_.clear();
    if (!scrollView_) {
        scrollView_ = std::make_shared<hv::ScrollView>(bounds());
        scrollView_->setShowsHorizontalScrollIndicator(false);
        scrollView_->setPagingEnabled(false);
        scrollView_->setBackgroundColor(hv::Color::white());
        addSubview(scrollView_);
    } else {
        // Works on a copy of the child list, since taking a view out changes the parent's list
        // during the loop.
        auto old = scrollView_->subviews();
        for (const auto& v : old) v->removeFromSuperview();
    }
    webMenus_ = items;
    const double height = frame().height();
    double x = 0;
    for (std::size_t i = 0; i < webMenus_.size(); ++i) {
        WebMenu& menu = webMenus_[i];
        double width = hv::TextMetrics::widthOfLine(menu.menuName, hv::Font::systemFontOfSize(kFontSize)) + 26;
        menu.menuWidth = width;
        auto button = std::make_shared<hv::Button>();
        button->setTitle(menu.menuName);
        button->setTitleColor(hv::Color::black());
        button->setTitleColor(hv::Color::red(), hv::ControlState::Selected);
        button->titleLabel()->setFont(hv::Font::systemFontOfSize(kFontSize));
        button->setTag(int(i));
        button->setFrame(hv::Rect(x, 0, width, height));
        button->addTarget(hv::ControlEvent::TouchUpInside,
                          hv::guarded(this, [this, i](hv::Control&) { menuButtonClicked(i); }));
        scrollView_->addSubview(button);
        buttons_.push_back(button);
        x += width;
        // Stored after x has moved on, so this is the right edge: widths 56 and 70 give 56 and
        // 126.
        menu.frameX = x;
    }
    scrollView_->setContentSize({x, height});
    totalWidth_ = x;
}

void ColumnMenuBar::menuButtonClicked(std::size_t tag) {
    auto delegate = delegate_.lock();
    // A tap during a page load is dropped, not queued.
    if (!delegate || delegate->isScrollPageViewReloding()) return;
    delegate->didColumnMenuBarSelectButtonAtIndex(tag);
    changeButtonStateAtIndex(tag);
}

void ColumnMenuBar::clickButtonAtIndex(std::size_t index) {
    if (index < buttons_.size()) menuButtonClicked(index);
}

void ColumnMenuBar::changeButtonStateAtIndex(std::size_t index) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setSelected(i == index);
    moveScrolViewWithIndex(index);
}

void ColumnMenuBar::moveScrolViewWithIndex(std::size_t index) {
    if (index >= webMenus_.size() || totalWidth_ <= 320) return;
    // Keeps the chosen button's right edge about 180 from the bar's left. With content 600 and a
    // bar 320 wide, an edge at 250 scrolls to 0, one at 350 to 170, and one at 450 to the far end,
    // 280.
    double right = webMenus_[index].frameX.value_or(0);
    double contentWidth = scrollView_->contentSize().width;
    double offset;
    if (right < 300) offset = 0;
    else if (right + 180 >= contentWidth) offset = contentWidth - std::trunc(frame().width());
    else offset = right - 180;
    scrollView_->setContentOffset({offset, 0}, true);
}

long ColumnMenuBar::findIndexByItemName(const std::string& name) const {
    for (std::size_t i = 0; i < webMenus_.size(); ++i)
        if (webMenus_[i].menuName == name) return long(i);
    return -1;
}

void ColumnMenuBar::operationFromBlock(const std::string& name) {
    long index = findIndexByItemName(name);
    if (index >= 0) clickButtonAtIndex(std::size_t(index));
}
