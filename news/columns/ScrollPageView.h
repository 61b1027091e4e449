#pragma once
#include <memory>
#include <vector>

#include "news/columns/WebMenu.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace hv {
class ViewController;
}
class AnnounceListView;
class AnnounceListViewDelegate;
class CarouselViewDelegate;

class ScrollPageViewDelegate {
public:
    virtual ~ScrollPageViewDelegate() = default;
    virtual void didScrollPageViewChangedPage(std::size_t page) = 0;
};

// The swiping pages of the announcement tab, one announcement list per chosen column.
// Lists are kept across rebuilds for the columns that stay chosen.
class ScrollPageView : public hv::View, public hv::ScrollViewDelegate {
public:
    static std::shared_ptr<ScrollPageView> initWithFrame(hv::Rect frame);
    explicit ScrollPageView(hv::Rect frame) : hv::View(frame) {}
    const char* kind() const override { return "ScrollPageView"; }

    void setDelegate(std::weak_ptr<ScrollPageViewDelegate> d) { delegate_ = std::move(d); }
    // One page per column; a page other than the first gets the carousel header.
    void setContentOfTables(const std::vector<WebMenu>& columns, std::weak_ptr<AnnounceListViewDelegate> tableDelegate,
                            std::weak_ptr<CarouselViewDelegate> loopImageDelegate,
                            std::weak_ptr<hv::ViewController> owner);
    // Scrolls to a page by program and reports it.
    void moveScrollowViewAthIndex(std::size_t index);
    // The page's list reloads from its first page.
    void freshContentTableAtIndex(std::size_t index);
    std::shared_ptr<AnnounceListView> currentCustomTableView() const;
    void clearPageContent();

    const std::shared_ptr<hv::ScrollView>& scrollView() const { return scrollView_; }
    const std::vector<std::shared_ptr<AnnounceListView>>& contentItems() const { return contentItems_; }
    std::size_t currentPage() const { return currentPage_; }

    // scroll view
    void scrollViewWillBeginDragging(hv::ScrollView&) override { reportsPages_ = true; }
    void scrollViewDidScroll(hv::ScrollView& scrollView) override;

private:
    void setUp();
    void addLoopScrollowView(AnnounceListView& list, std::weak_ptr<CarouselViewDelegate> loopImageDelegate);

    std::shared_ptr<hv::ScrollView> scrollView_;
    std::vector<std::shared_ptr<AnnounceListView>> contentItems_;
    std::vector<std::shared_ptr<AnnounceListView>> spare_;
    std::weak_ptr<ScrollPageViewDelegate> delegate_;
    std::size_t currentPage_ = 0;
    bool reportsPages_ = true;
};
