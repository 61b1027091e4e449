/*
 * Turns a drag past the top into a refresh. While the finger is down, each scroll event switches
 * between Idle and Pulling by the distance pulled; the end of the drag begins refreshing only from
 * Pulling. A hidden or already refreshing header ignores all of it.
 */
#include "platform/ui/RefreshHeader.h"

#include "platform/ui/ScrollView.h"

namespace hv {

RefreshHeader::RefreshHeader()
    : RefreshControl(kHeight, {{RefreshState::Idle, "Pull down to refresh"},
                               {RefreshState::Pulling, "Release to refresh"},
                               {RefreshState::Refreshing, "Loading..."}}) {}

std::shared_ptr<RefreshHeader> RefreshHeader::attach(const std::shared_ptr<ScrollView>& sv,
                                                     std::function<void()> block) {
    return attachNew<RefreshHeader>(sv, std::move(block));
}

std::shared_ptr<RefreshHeader> RefreshHeader::of(const ScrollView& sv) { return attachedTo<RefreshHeader>(sv); }

const std::vector<std::string>& RefreshHeader::images(RefreshState state) const {
    // Static, so the returned reference stays valid for a state without images.
    static const std::vector<std::string> none;
    auto it = images_.find(state);
    return it == images_.end() ? none : it->second;
}

bool RefreshHeader::pullByUser() {
    if (isRefreshing() || isHidden()) return false;
    if (auto sv = scrollView()) sv->setContentOffset(sv->minContentOffset());
    setState(RefreshState::Pulling);
    beginRefreshing();
    return true;
}

void RefreshHeader::scrollViewDidChange(ScrollView& sv, ScrollEvent event) {
    if (isRefreshing() || isHidden()) return;
    if (event == ScrollEvent::DidScroll && sv.isDragging()) {
        // Offsets above the content are negative. With a top inset of 20 and height 54, the offset
        // must be under -74; exactly -74 is still Idle.
        bool past = sv.contentOffset().y < -(sv.contentInset().top + height_);
        setState(past ? RefreshState::Pulling : RefreshState::Idle);
    } else if (event == ScrollEvent::DidEndDragging && state() == RefreshState::Pulling) {
        beginRefreshing();
    }
}

// Ends where the content starts, so it is out of sight at offset 0.
void RefreshHeader::placeIn(ScrollView& sv) { setFrame(Rect(0, -height_, sv.bounds().width(), height_)); }

}  // namespace hv
