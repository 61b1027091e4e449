#include "platform/ui/RefreshFooter.h"

#include "platform/ui/ScrollView.h"

namespace hv {

RefreshFooter::RefreshFooter()
    : RefreshControl(kHeight, {{RefreshState::Idle, "Load more"},
                               {RefreshState::Refreshing, "Loading more..."},
                               {RefreshState::NoMoreData, "No more data"}}) {}

std::shared_ptr<RefreshFooter> RefreshFooter::attach(const std::shared_ptr<ScrollView>& sv,
                                                     std::function<void()> block) {
    return attachNew<RefreshFooter>(sv, std::move(block));
}

std::shared_ptr<RefreshFooter> RefreshFooter::of(const ScrollView& sv) { return attachedTo<RefreshFooter>(sv); }

bool RefreshFooter::scrollToEndByUser() {
    if (!canLoad()) return false;
    if (auto sv = scrollView()) sv->setContentOffset(sv->maxContentOffset());
    beginRefreshing();
    return true;
}

void RefreshFooter::scrollViewDidChange(ScrollView& sv, ScrollEvent event) {
    bool userMove = (event == ScrollEvent::DidScroll && sv.isDragging()) || event == ScrollEvent::DidEndDragging;
    if (!canLoad() || !userMove) return;
    // A pull down past the top is the header's: on content shorter than the view the
    // footer is in view then too, and loading more there would end the pull's refresh.
    if (sv.contentOffset().y < sv.minContentOffset().y) return;
    // Fully in view: the visible bottom reaches below the footer.
    double visibleBottom = sv.contentOffset().y + sv.bounds().height();
    if (visibleBottom >= sv.contentSize().height + sv.contentInset().bottom + height_) beginRefreshing();
}

void RefreshFooter::placeIn(ScrollView& sv) {
    setFrame(Rect(0, sv.contentSize().height, sv.bounds().width(), height_));
}

}  // namespace hv
