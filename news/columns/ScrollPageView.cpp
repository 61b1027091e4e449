/*
 * Holds the announcement lists side by side in a paging scroll view and tells its delegate which
 * page is current. A rebuild takes the old pages off the screen, then picks lists for the new
 * columns from a pool keyed by menuNo, creating only those it lacks. Page changes come from two
 * sources, the user's swipe and a programmed move, and a flag keeps the second from being reported
 * page by page.
 */
#include "news/columns/ScrollPageView.h"

#include <algorithm>
#include <cmath>

#include "news/columns/AnnounceListView.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/carousel/CarouselView.h"
#include "ui/carousel/CarouselItem.h"

std::shared_ptr<ScrollPageView> ScrollPageView::initWithFrame(hv::Rect frame) {
    auto view = std::make_shared<ScrollPageView>(frame);
    view->setUp();
    return view;
}

// Kept out of the constructor because sharedFrom needs an object that a shared pointer already
// owns.
void ScrollPageView::setUp() {
    scrollView_ = std::make_shared<hv::ScrollView>(bounds());
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setScrollDelegate(hv::sharedFrom(this));
    addSubview(scrollView_);
}

void ScrollPageView::setContentOfTables(const std::vector<WebMenu>& columns,
                                        std::weak_ptr<AnnounceListViewDelegate> tableDelegate,
                                        std::weak_ptr<CarouselViewDelegate> loopImageDelegate,
                                        std::weak_ptr<hv::ViewController> owner) {
    // The lists survive this, since spare_ still holds them.
    clearPageContent();
    const double w = frame().width(), h = frame().height();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        hv::Rect pageFrame(w * double(i), 0, w, h);
        // The numbers must differ within columns, as one list can stand on one page only.
        auto found = std::find_if(spare_.begin(), spare_.end(),
                                  [&](const auto& list) { return list->menuNo() == columns[i].menuNo; });
        std::shared_ptr<AnnounceListView> list;
        if (found != spare_.end()) {
            list = *found;
            list->setFrame(pageFrame);
        } else {
            list = AnnounceListView::forColumn(pageFrame, tableDelegate, owner, columns[i].menuNo);
            // Decided when a list is created; a reused list keeps the header state it had.
            if (i > 0) addLoopScrollowView(*list, loopImageDelegate);
            spare_.push_back(list);
        }
        scrollView_->addSubview(list);
        contentItems_.push_back(list);
    }
    // A content height of 0 leaves only sideways scrolling.
    scrollView_->setContentSize({w * double(columns.size()), 0});
    // Runs after the loop, so that lists are dropped only once every column has had its chance to
    // reuse one.
    std::erase_if(spare_, [&](const auto& list) {
        return std::find(contentItems_.begin(), contentItems_.end(), list) == contentItems_.end();
    });
}

void ScrollPageView::addLoopScrollowView(AnnounceListView& list,
                                         std::weak_ptr<CarouselViewDelegate> loopImageDelegate) {
    // A screen 568 high gives a header of 162.
    double height = hv::Screen::bounds().size.height * 0.25 + 20;
    auto carousel = CarouselView::initWithFrame(hv::Rect(0, 0, frame().width(), height),
                                                     std::move(loopImageDelegate),
                                                     {CarouselItem::initWithDict({{"image", "placeholder"},
                                                                                      {"uniqueId", "-99999"}})},
                                                     true);
    carousel->setBackgroundColor(hv::Color::white());
    list.homeTableView()->setTableHeaderView(carousel);
}

void ScrollPageView::moveScrollowViewAthIndex(std::size_t index) {
    // The animated scroll passes over the pages in between, which must not be reported. The flag
    // stays off until the next drag begins, and the target is reported once below.
    reportsPages_ = false;
    scrollView_->setContentOffset({double(index) * frame().width(), 0}, true);
    currentPage_ = index;
    if (auto d = delegate_.lock()) d->didScrollPageViewChangedPage(index);
}

void ScrollPageView::freshContentTableAtIndex(std::size_t index) {
    if (index < contentItems_.size()) contentItems_[index]->beginToRefresh();
}

std::shared_ptr<AnnounceListView> ScrollPageView::currentCustomTableView() const {
    // A rebuild does not set currentPage_, so with fewer pages it can lie past the end; the result
    // is then null.
    return currentPage_ < contentItems_.size() ? contentItems_[currentPage_] : nullptr;
}

void ScrollPageView::clearPageContent() {
    for (const auto& list : contentItems_) list->removeFromSuperview();
    contentItems_.clear();
}

void ScrollPageView::scrollViewDidScroll(hv::ScrollView& scrollView) {
    const double w = frame().width();
    if (w <= 0 || contentItems_.empty()) return;
    // Rounds to the nearer page: at width 320, offset 150 gives 0 and 170 gives 1. The next line
    // holds overscroll at either end to the first or last page.
    double raw = std::floor((scrollView.contentOffset().x + w / 2) / w);
    std::size_t page = raw <= 0 ? 0 : std::min(std::size_t(raw), contentItems_.size() - 1);
    if (page == currentPage_) return;
    currentPage_ = page;
    if (reportsPages_)
        if (auto d = delegate_.lock()) d->didScrollPageViewChangedPage(page);
}
