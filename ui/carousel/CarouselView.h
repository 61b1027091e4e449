#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "ui/carousel/CarouselItem.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace hv {
class ImageView;
class Label;
class PageControl;
}  // namespace hv

class CarouselView;

// What the carousel's owner hears; both optional.
class CarouselViewDelegate {
public:
    virtual ~CarouselViewDelegate() = default;
    // The user tapped the picture on the centre page.
    virtual void foucusImageFrameDidSelectItem(CarouselView& frame, const CarouselItem& item) {}
    // Declared for owners that want it; the carousel never calls it.
    virtual void foucusImageFrameCurrentItem(CarouselView& frame, const CarouselItem& item) {}
};

// The endless, paging picture carousel: three pages (previous, current, next) in
// a scroll view, a page indicator and the current caption below. With auto play
// and at least two items it moves on every 4 s on the main run loop; a drag pauses
// that until 4 s after the user lets go. Pictures come through the download cache
// (cache folder + "m" + file name) and show "placeholder" until they are there (a
// picture that could not be fetched keeps it until the list is given again).
// The owner keeps the shared_ptr; the timer holds the carousel only weakly, so it
// stops when the carousel goes.
class CarouselView : public hv::View, public hv::ScrollViewDelegate {
public:
    static constexpr double kSwitchInterval = 4.0;    // seconds between automatic moves
    static constexpr double kAutoScrollSettle = 0.5;  // the deferred step after a move

    // Builds the whole carousel: copies the items, builds the views, then sets the delegate.
    static std::shared_ptr<CarouselView> initWithFrame(hv::Rect frame,
                                                            std::weak_ptr<CarouselViewDelegate> delegate,
                                                            std::vector<CarouselItem> imageItems,
                                                            bool isAuto = true);
    ~CarouselView() override;
    const char* kind() const override { return "CarouselView"; }

    // Replaces the list and starts again at its first item; pictures that could not
    // be fetched before are tried again.
    void changeImageViewsContent(std::vector<CarouselItem> items);

    // What the pictures show, for items without a title of their own: each then reads as
    // "平板電腦 2/5" to someone who cannot see it. Set before the items.
    void setSubject(std::string subject);

    std::shared_ptr<CarouselViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CarouselViewDelegate> d) { delegate_ = std::move(d); }

    const std::vector<CarouselItem>& items() const { return items_; }
    bool isAutoPlay() const { return isAutoPlay_; }
    std::uint64_t currentImageIndex() const { return currentImageIndex_; }
    // Whether the auto-advance timer is running.
    bool isTimerRunning() const { return timer_.isValid(); }

    const std::shared_ptr<hv::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<hv::PageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<hv::Label>& label() const { return label_; }
    const std::shared_ptr<hv::ImageView>& leftImageView() const { return leftImageView_; }
    const std::shared_ptr<hv::ImageView>& centerImageView() const { return centerImageView_; }
    const std::shared_ptr<hv::ImageView>& rightImageView() const { return rightImageView_; }

    // The steps the timer, the drag and the tap run (public so that tests and the
    // text front end can drive them as the platform would).
    void switchFocusImageItems();
    void scrollViewDidAutoScroll();
    void singleTapGestureRecognizer();

    // hv::ScrollViewDelegate
    void scrollViewWillBeginDragging(hv::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(hv::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(hv::ScrollView& scrollView) override;

    // Use initWithFrame: the views need the shared_ptr for their delegates.
    CarouselView(hv::Rect frame, std::vector<CarouselItem> imageItems, bool isAuto);

private:
    std::string subject_;
    void setupViews();
    void setImageToImageView(hv::ImageView& imageView, std::uint64_t index);
    void reloadImage();
    void refillImageViews();
    void showCurrentPage();
    void restartTimerIfNeeded();
    void startTimer();
    void stopTimer();
    std::uint64_t previousIndex(std::uint64_t i) const;
    std::uint64_t nextIndex(std::uint64_t i) const;

    std::vector<CarouselItem> items_;
    std::weak_ptr<CarouselViewDelegate> delegate_;
    bool isAutoPlay_ = true;
    std::shared_ptr<hv::ScrollView> scrollView_;
    std::shared_ptr<hv::PageControl> pageControl_;
    std::shared_ptr<hv::Label> label_;
    std::shared_ptr<hv::ImageView> leftImageView_, centerImageView_, rightImageView_;
    std::uint64_t currentImageIndex_ = 0;
    hv::ScopedTimer timer_;
    hv::TimerId settleTimer_ = 0;  // the deferred step after an automatic move
    // The cache file each page waits for; a download that lands after its page was
    // refilled with another item is not applied there.
    std::map<const hv::ImageView*, std::string> awaited_;
    std::set<std::string> downloading_;  // cache files being fetched
    // Cache files whose download failed: not fetched again as the pages turn, only
    // once the owner gives the list again.
    std::set<std::string> failed_;
};
