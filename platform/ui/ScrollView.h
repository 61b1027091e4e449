#pragma once
#include <functional>
#include <map>
#include <memory>

#include "platform/ui/View.h"

namespace hv {

class ScrollView;

// Every operation is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual void scrollViewWillBeginZooming(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, double scale) {}
};

// What scroll observers hear (refresh controls watch a scroll view this way).
enum class ScrollEvent { DidScroll, WillBeginDragging, DidEndDragging, DidEndDecelerating, DidEndScrollingAnimation,
                         ContentSizeChanged, ContentInsetChanged };

// A view whose bounds origin is the content offset. Nothing moves by itself:
// `scrollByUser` plays a swipe (begin dragging, move, end dragging, settle).
class ScrollView : public View {
public:
    using Observer = std::function<void(ScrollView&, ScrollEvent)>;
    static constexpr double kScrollAnimationDuration = 0.3;

    ScrollView();
    explicit ScrollView(Rect frame);
    const char* kind() const override { return "ScrollView"; }

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size s);
    Point contentOffset() const { return bounds().origin; }
    // Moves at once; an animated move also reports its end after the animation.
    void setContentOffset(Point p, bool animated = false);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets i);
    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool p) { paging_ = p; }
    bool bounces() const { return bounces_; }
    void setBounces(bool b) { bounces_ = b; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool b) { alwaysBounceVertical_ = b; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e) { scrollEnabled_ = e; }
    bool showsHorizontalScrollIndicator() const { return showsH_; }
    void setShowsHorizontalScrollIndicator(bool s) { showsH_ = s; }
    bool showsVerticalScrollIndicator() const { return showsV_; }
    void setShowsVerticalScrollIndicator(bool s) { showsV_ = s; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool s) { scrollsToTop_ = s; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    std::shared_ptr<ScrollViewDelegate> scrollDelegate() const { return delegate_.lock(); }
    void setScrollDelegate(std::weak_ptr<ScrollViewDelegate> d) { delegate_ = std::move(d); }

    std::size_t addScrollObserver(Observer fn);
    void removeScrollObserver(std::size_t token);

    // Smallest and largest offsets the content settles at (insets included).
    Point minContentOffset() const;
    Point maxContentOffset() const;
    // A swipe that moves the content offset by (dx, dy): positive dy shows
    // content further down. While dragging the offset may pass the ends when the
    // view bounces (a pull-to-refresh reads that); after the drag it settles within
    // range, and a paging view moves to the next page in the swipe's direction when
    // the swipe went a quarter of a page or more, else back to its page.
    // Returns false when scrolling is off or the view takes no touches.
    bool scrollByUser(double dx, double dy);
    // A pinch that ends at `scale` (1 is the content's own size): the delegate hears
    // the zoom begin, the content size follows the scale, then the delegate hears it
    // end. False for a scale of 0 or less, or when the view takes no touches.
    bool zoomByUser(double scale);
    double zoomScale() const { return zoomScale_; }

    // Current page of a paging view (horizontal, by width).
    int currentPage() const;
    // Scrolls the least distance that makes `rect` (content coordinates) visible.
    void scrollRectToVisible(Rect rect, bool animated);

protected:
    // Subclasses react to offset and size changes (a table updates its cells).
    virtual void contentOffsetDidChange() {}
    void notify(ScrollEvent e);

private:
    Point clampOffset(Point p) const;

    Size contentSize_;
    EdgeInsets contentInset_;
    bool paging_ = false, bounces_ = true, alwaysBounceVertical_ = false, scrollEnabled_ = true;
    bool showsH_ = true, showsV_ = true, scrollsToTop_ = true;
    bool dragging_ = false, decelerating_ = false;
    double zoomScale_ = 1;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::map<std::size_t, Observer> observers_;
    std::size_t nextObserver_ = 1;
};

}  // namespace hv
