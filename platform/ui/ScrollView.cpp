/*
 * Moves a view's bounds origin over its content and reports each change, first to the delegate and
 * then to the observers. Offset changes go through setContentOffset, which updates the origin,
 * lets the subclass react and only then notifies, so listeners see the new position. User swipes
 * are played out synchronously on top of that, from begin to settle, and the dragging and
 * decelerating flags tell listeners which phase a scroll belongs to.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/RunLoop.h"

namespace hv {

ScrollView::ScrollView() = default;
ScrollView::ScrollView(Rect frame) : View(frame) {}

void ScrollView::setContentSize(Size s) {
    if (s == contentSize_) return;
    contentSize_ = s;
    notify(ScrollEvent::ContentSizeChanged);
}

void ScrollView::setContentInset(EdgeInsets i) {
    if (i == contentInset_) return;
    contentInset_ = i;
    notify(ScrollEvent::ContentInsetChanged);
}

void ScrollView::setContentOffset(Point p, bool animated) {
    // Keeps the view alive if a listener drops the last other reference. Locking the weak pointer
    // gives null, where shared_from_this would throw, for a view not owned by a shared_ptr.
    auto keep = weak_from_this().lock();
    if (p == contentOffset()) return;  // nothing moves, so nothing is reported
    setBoundsOrigin(p);
    contentOffsetDidChange();
    notify(ScrollEvent::DidScroll);
    if (animated) {
        std::weak_ptr<View> weak = weak_from_this();
        RunLoop::main().schedule(Seconds(kScrollAnimationDuration), [weak] {
            if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) self->notify(ScrollEvent::DidEndScrollingAnimation);
        });
    }
}

std::size_t ScrollView::addScrollObserver(Observer fn) {
    observers_[nextObserver_] = std::move(fn);
    return nextObserver_++;
}

void ScrollView::removeScrollObserver(std::size_t token) { observers_.erase(token); }

void ScrollView::notify(ScrollEvent e) {
    if (auto d = scrollDelegate()) {
        switch (e) {
            case ScrollEvent::DidScroll: d->scrollViewDidScroll(*this); break;
            case ScrollEvent::WillBeginDragging: d->scrollViewWillBeginDragging(*this); break;
            case ScrollEvent::DidEndDragging: d->scrollViewDidEndDragging(*this, decelerating_); break;
            case ScrollEvent::DidEndDecelerating: d->scrollViewDidEndDecelerating(*this); break;
            case ScrollEvent::DidEndScrollingAnimation: d->scrollViewDidEndScrollingAnimation(*this); break;
            // Content size and inset changes reach only the observers.
            default: break;
        }
    }
    auto observers = observers_;  // an observer may remove itself
    // Runs over the copy, so an observer removed during this round is still called once more.
    for (auto& [token, fn] : observers) fn(*this, e);
}

Point ScrollView::minContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maxContentOffset() const {
    Point min = minContentOffset();
    double x = contentSize_.width + contentInset_.right - bounds().width();
    double y = contentSize_.height + contentInset_.bottom - bounds().height();
    // Content 1000 high with a bottom inset of 20 in a 667 high view ends at 353. Content shorter
    // than the view would give a negative end, so the minimum wins; this also keeps low <= high,
    // which std::clamp requires.
    return {std::max(min.x, x), std::max(min.y, y)};
}

Point ScrollView::clampOffset(Point p) const {
    Point lo = minContentOffset(), hi = maxContentOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

int ScrollView::currentPage() const {
    double w = bounds().width();
    // Rounds to the nearest page: at width 375, offset 190 is page 1 and 180 is page 0.
    return w > 0 ? int(std::lround(contentOffset().x / w)) : 0;
}

bool ScrollView::scrollByUser(double dx, double dy) {
    if (!scrollEnabled_ || !isActionable()) return false;
    auto keep = weak_from_this().lock();
    Point start = contentOffset();
    dragging_ = true;
    notify(ScrollEvent::WillBeginDragging);
    Point moved{start.x + dx, start.y + dy};
    // A bouncing view may pass its ends here, which is what lets a refresh header see the pull.
    setContentOffset(bounces_ ? moved : clampOffset(moved));

    Point target = clampOffset(moved);
    if (paging_) {
        double w = bounds().width(), h = bounds().height();
        if (w > 0 && dx != 0) {
            // Pages count from where the swipe began, not from the dragged offset.
            int page = int(std::lround(start.x / w));
            // The small subtraction stops a rounding error from adding an empty page when the
            // content is an exact multiple of the width.
            int pages = std::max(1, int(std::ceil(contentSize_.width / w - 1e-9)));
            // At width 375 a swipe of 100 passes the quarter (93.75) and moves one page, 600
            // rounds to two, and 50 gives step 0, returning to the starting page.
            int step = std::abs(dx) >= w / 4 ? std::max(1, int(std::lround(std::abs(dx) / w))) : 0;
            page = std::clamp(page + (dx > 0 ? step : -step), 0, pages - 1);
            target.x = page * w;
        }
        if (h > 0 && dy != 0) {
            int page = int(std::lround(start.y / h));
            int pages = std::max(1, int(std::ceil(contentSize_.height / h - 1e-9)));
            int step = std::abs(dy) >= h / 4 ? std::max(1, int(std::lround(std::abs(dy) / h))) : 0;
            page = std::clamp(page + (dy > 0 ? step : -step), 0, pages - 1);
            target.y = page * h;
        }
    }
    // A swipe always leaves some speed, so the view decelerates and settles.
    dragging_ = false;
    decelerating_ = true;
    // Sent before settling, while the offset is still where the drag left it; the refresh footer
    // measures that position.
    notify(ScrollEvent::DidEndDragging);
    setContentOffset(target);
    decelerating_ = false;
    notify(ScrollEvent::DidEndDecelerating);
    return true;
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated) {
    Point p = contentOffset();
    Rect b = bounds();
    // Far edge first, near edge second: a rect larger than the view ends up showing its top and
    // left.
    if (rect.maxY() > p.y + b.height()) p.y = rect.maxY() - b.height();
    if (rect.y() < p.y) p.y = rect.y();
    if (rect.maxX() > p.x + b.width()) p.x = rect.maxX() - b.width();
    if (rect.x() < p.x) p.x = rect.x();
    setContentOffset(clampOffset(p), animated);
}

bool ScrollView::zoomByUser(double scale) {
    // Written as a negation so that NaN is refused too.
    if (!(scale > 0) || isHidden() || !isUserInteractionEnabled()) return false;
    auto delegate = delegate_.lock();
    if (delegate) delegate->scrollViewWillBeginZooming(*this);
    // Relative to the current zoom, so pinches don't compound: going from 2 to 3 turns a width of
    // 200 into 300.
    double factor = scale / zoomScale_;
    zoomScale_ = scale;
    setContentSize(Size{contentSize_.width * factor, contentSize_.height * factor});
    if (delegate) delegate->scrollViewDidEndZooming(*this, scale);
    return true;
}

}  // namespace hv
