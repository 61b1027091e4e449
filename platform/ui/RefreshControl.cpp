/*
 * Ties a refresh control to one scroll view at a time and keeps its state. Attaching adds the
 * control as a subview and registers an observer; content size and inset changes place it again,
 * and every event then goes to the subclass, which decides when to begin refreshing. The control
 * must already be owned by a shared_ptr, as attaching and beginning both call shared_from_this.
 */
#include "platform/ui/RefreshControl.h"

#include "platform/ui/ScrollView.h"

namespace hv {

RefreshControl::RefreshControl(double height, std::map<RefreshState, std::string> defaultTitles)
    : height_(height), titles_(std::move(defaultTitles)) {}

RefreshControl::~RefreshControl() {
    if (auto sv = scrollView_.lock(); sv && observer_) sv->removeScrollObserver(observer_);
}

void RefreshControl::attachTo(const std::shared_ptr<ScrollView>& sv) {
    detach();
    if (!sv) return;
    scrollView_ = sv;
    sv->addSubview(shared_from_this());
    // The scroll view stores this callback, so a strong pointer here would let it keep the control
    // alive.
    std::weak_ptr<View> weak = weak_from_this();
    observer_ = sv->addScrollObserver([weak](ScrollView& s, ScrollEvent e) {
        if (auto self = std::static_pointer_cast<RefreshControl>(weak.lock())) {
            if (e == ScrollEvent::ContentSizeChanged || e == ScrollEvent::ContentInsetChanged) self->placeIn(s);
            self->scrollViewDidChange(s, e);
        }
    });
    placeIn(*sv);
}

void RefreshControl::detach() {
    auto sv = scrollView_.lock();
    if (sv && observer_) sv->removeScrollObserver(observer_);
    // Observer tokens start at 1, so 0 means none is registered.
    observer_ = 0;
    scrollView_.reset();
    // A control since moved under another parent stays there.
    if (sv && superview() == sv.get()) removeFromSuperview();
}

void RefreshControl::beginRefreshing() {
    if (state_ == RefreshState::Refreshing) return;
    state_ = RefreshState::Refreshing;
    auto keep = shared_from_this();  // the callback may detach this control
    if (refreshingBlock) refreshingBlock();
}

void RefreshControl::endRefreshing() {
    if (state_ == RefreshState::Refreshing || state_ == RefreshState::Pulling) state_ = RefreshState::Idle;
}

std::string RefreshControl::title(RefreshState state) const {
    auto it = titles_.find(state);
    return it == titles_.end() ? std::string() : it->second;
}

}  // namespace hv
