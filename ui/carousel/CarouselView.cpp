/*
 * Turns a list of any length with three image views: the scroll view rests on the middle page, and
 * a finished move changes currentImageIndex_, refills the views around it and jumps back to the
 * middle. A timer tick starts the move in switchFocusImageItems and scrollViewDidAutoScroll
 * finishes it shortly after; a drag is finished by scrollViewDidEndDecelerating through
 * reloadImage. Pictures come from the cache or a download, with awaited_, downloading_ and failed_
 * deciding which view a late result may fill and what is fetched again. The other methods use the
 * views without checking them, so setupViews has to run first.
 */
#include "ui/carousel/CarouselView.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "ui/controls/PictureNames.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr const char* kPlaceholder = "placeholder";

hv::ImagePtr placeholderImage() { return hv::Image::named(kPlaceholder); }

// The file name of a picture address: what follows the last slash, without a query.
std::string lastPathComponent(const std::string& address) {
    // Without a query or fragment the search gives npos and substr keeps the whole address.
    // "a/b.png?x=1" ends as "b.png", "a/b/" as "b".
    std::string path = address.substr(0, address.find_first_of("?#"));
    while (!path.empty() && path.back() == '/') path.pop_back();
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CarouselView::CarouselView(hv::Rect frame, std::vector<CarouselItem> imageItems, bool isAuto)
    : hv::View(frame), items_(std::move(imageItems)), isAutoPlay_(isAuto) {}

std::shared_ptr<CarouselView> CarouselView::initWithFrame(hv::Rect frame,
                                                                    std::weak_ptr<CarouselViewDelegate> delegate,
                                                                    std::vector<CarouselItem> imageItems,
                                                                    bool isAuto) {
    // The shared_ptr must exist before setupViews, which hands out references to this object for
    // the scroll delegate and the tap.
    auto carousel = std::make_shared<CarouselView>(frame, std::move(imageItems), isAuto);
    carousel->setupViews();
    carousel->setDelegate(std::move(delegate));
    return carousel;
}

CarouselView::~CarouselView() {
    if (settleTimer_) hv::RunLoop::main().cancel(settleTimer_);
    // scrollView() gives out the shared_ptr, so the scroll view can outlive the carousel and must
    // stop reporting to it.
    if (scrollView_) scrollView_->setScrollDelegate({});
}

void CarouselView::setupViews() {
    const double W = frame().width(), H = frame().height();

    scrollView_ = std::make_shared<hv::ScrollView>(hv::Rect(0, 0, W, H - 20));
    scrollView_->setScrollsToTop(false);

    pageControl_ = std::make_shared<hv::PageControl>(hv::Rect(W - 80, H - 20, 40, 20));
    pageControl_->setUserInteractionEnabled(false);
    pageControl_->setPageIndicatorTintColor(hv::Color::lightGray());
    pageControl_->setCurrentPageIndicatorTintColor(hv::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1});

    label_ = std::make_shared<hv::Label>(hv::Rect(10, H - 20, W - 80, 20));
    label_->setTextColor(hv::Color::black());
    label_->setFont(hv::Font::systemFontOfSize(11));
    label_->setText(items_.empty() ? std::string() : items_.front().title);

    addSubview(scrollView_);
    addSubview(pageControl_);
    addSubview(label_);

    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setScrollDelegate(hv::sharedFrom(this));
    auto tap = std::make_shared<hv::TapGestureRecognizer>(hv::guarded(this, [this](hv::GestureRecognizer&) {
        singleTapGestureRecognizer();
    }));
    tap->setNumberOfTapsRequired(1);
    scrollView_->addGestureRecognizer(tap);

    const double w = scrollView_->frame().width(), h = scrollView_->frame().height();
    leftImageView_ = std::make_shared<hv::ImageView>(hv::Rect(0, 0, w, h));
    centerImageView_ = std::make_shared<hv::ImageView>(hv::Rect(w, 0, w, h));
    rightImageView_ = std::make_shared<hv::ImageView>(hv::Rect(2 * w, 0, w, h));
    scrollView_->addSubview(leftImageView_);
    scrollView_->addSubview(centerImageView_);
    scrollView_->addSubview(rightImageView_);
    // The scroll view is as wide as the frame, so w and W are the same length here and in the
    // offset comparisons further down.
    scrollView_->setContentSize({3 * W, h});
    scrollView_->setContentOffset({w, 0}, false);

    showCurrentPage();
    refillImageViews();
    restartTimerIfNeeded();
}

void CarouselView::changeImageViewsContent(std::vector<CarouselItem> items) {
    items_ = std::move(items);
    // Must come before the refill, which skips the files listed here.
    failed_.clear();
    // Reset together with the list: the old index may lie past the end of a shorter one.
    currentImageIndex_ = 0;
    scrollView_->setContentOffset({frame().width(), 0}, false);
    refillImageViews();
    showCurrentPage();
    restartTimerIfNeeded();
}

std::uint64_t CarouselView::previousIndex(std::uint64_t i) const {
    const std::uint64_t n = items_.size();
    if (n == 0) return 0;
    // Zero is handled apart because the index is unsigned and 0 - 1 would wrap. With five items 0
    // gives 4 and 3 gives 2; a single item is its own neighbour.
    return i == 0 ? n - 1 : (i - 1) % n;
}

std::uint64_t CarouselView::nextIndex(std::uint64_t i) const {
    const std::uint64_t n = items_.size();
    if (n == 0) return 0;
    return i + 1 == n ? 0 : (i + 1) % n;
}

void CarouselView::refillImageViews() {
    // With two items both side pages show the same one: at index 0 the left and the right view get
    // item 1.
    setImageToImageView(*leftImageView_, previousIndex(currentImageIndex_));
    setImageToImageView(*centerImageView_, currentImageIndex_);
    setImageToImageView(*rightImageView_, nextIndex(currentImageIndex_));
}

void CarouselView::showCurrentPage() {
    const auto n = items_.size();
    pageControl_->setNumberOfPages(int(n));
    pageControl_->setCurrentPage(int(currentImageIndex_));
    pageControl_->setHidden(n < 2);
    // In an empty list index 0 is already out of range, so the caption is cleared.
    label_->setText(currentImageIndex_ < n ? items_[currentImageIndex_].title : std::string());
}

void CarouselView::restartTimerIfNeeded() {
    // With fewer than two items there is no page to turn to, by hand or by timer.
    if (items_.size() < 2) {
        scrollView_->setScrollEnabled(false);
        stopTimer();
        return;
    }
    scrollView_->setScrollEnabled(true);
    if (isAutoPlay_) startTimer();
}

void CarouselView::startTimer() {
    // Weak: the carousel's owner decides its life, and the timer stops with it.
    timer_.start(hv::Seconds(kSwitchInterval), hv::guarded(this, [this] {
        switchFocusImageItems();
    }), true);
}

void CarouselView::setSubject(std::string subject) { subject_ = std::move(subject); }

void CarouselView::stopTimer() { timer_.invalidate(); }

// Fills one page at once with the cached file or the placeholder, and starts a download only when
// the file is needed, permitted, not failed before and not already on its way. The cache is looked
// at before the no-image setting, so pictures already fetched still show under it.
void CarouselView::setImageToImageView(hv::ImageView& imageView, std::uint64_t index) {
    // Whatever a view showed before, a late download for it no longer applies.
    awaited_.erase(&imageView);
    if (items_.empty()) {
        imageView.setAccessibilityLabel("");
        imageView.setImage(placeholderImage());
        return;
    }
    // An index past the end falls back to the last item: 5 in a list of three becomes 2.
    if (index >= items_.size()) index = items_.size() - 1;
    const CarouselItem& item = items_[index];
    // The view is reused for other items, so each branch sets a label, if only an empty one;
    // otherwise the last item's description would stay.
    if (!item.title.empty()) imageView.setAccessibilityLabel(PictureNames::photoOf(item.title));
    else if (!subject_.empty())
        imageView.setAccessibilityLabel(subject_ + " " + std::to_string(index + 1) + "/" + std::to_string(items_.size()));
    else imageView.setAccessibilityLabel("");
    const std::string fileName = lastPathComponent(item.image);
    auto& app = AppDelegate::shared();
    // Kept by the whole address: two pictures of one name from two places are two files.
    // One the cache cannot hold (no origin, no name, "..") has nothing to fetch into:
    // keep the placeholder.
    auto cachePath = MixUtil::cachePathForAddress(MixUtil::appendPathComponent(app.cacheDirectory, "m"), item.image);
    // An address whose file name contains the placeholder's name counts as having no picture.
    if (fileName.find(kPlaceholder) != std::string::npos || fileName.empty() || !cachePath) {
        imageView.setImage(placeholderImage());
        return;
    }
    if (!MixUtil::isNeedDownLoad(*cachePath)) {
        auto picture = hv::Image::fromFile(*cachePath);
        // A file that cannot be read as an image gives null and falls back to the placeholder.
        imageView.setImage(picture ? picture : placeholderImage());
        return;
    }
    // Set before the early returns below, so that the view drops the previous item's picture
    // whichever way this ends.
    imageView.setImage(placeholderImage());
    // Nothing is recorded here, so a later refill can still fetch the file once the setting or the
    // network status changes.
    if (app.isNoImage() && app.netWorkStatus < 2) return;
    if (failed_.count(*cachePath)) return;

    // The view remembers the file it waits for; the download fills every view that
    // still waits for it when it lands (two pages often show the same picture, and
    // one download per file keeps them from writing the same file at once).
    awaited_[&imageView] = *cachePath;
    // insert reports false when the file is already being fetched. The view was entered in
    // awaited_ just before, so that running download fills it too.
    if (!downloading_.insert(*cachePath).second) return;
    const std::string path = *cachePath;
    MixUtil::downLoadFile(
        item.image, path,
        hv::guarded(this, [this, path] {
            // Removed before the image is read, so that an unreadable file does not block a later
            // fetch of the same path.
            downloading_.erase(path);
            auto picture = hv::Image::fromFile(path);
            if (!picture) return;
            for (auto* view : {leftImageView_.get(), centerImageView_.get(), rightImageView_.get()}) {
                auto it = awaited_.find(view);
                // The page has been refilled since and waits for another file, or for none.
                if (it == awaited_.end() || it->second != path) continue;
                view->setImage(picture);
                awaited_.erase(it);
            }
        }),
        hv::guarded(this, [this, path] {
            downloading_.erase(path);
            failed_.insert(path);
        }));
}

// Works out from the resting offset where a drag ended: 2 * w is the next item, 0 the previous,
// and w leaves the index alone. Forward from item 4 of five gives (4 + 1) % 5 = 0. The exact
// comparisons rely on paging to stop on whole pages.
void CarouselView::reloadImage() {
    const double x = scrollView_->contentOffset().x, w = scrollView_->frame().width();
    if (!items_.empty()) {
        if (x == 2 * w)
            currentImageIndex_ = (currentImageIndex_ + 1) % items_.size();
        else if (x == 0)
            currentImageIndex_ = previousIndex(currentImageIndex_);
    }
    refillImageViews();
}

void CarouselView::switchFocusImageItems() {
    const double x = scrollView_->contentOffset().x, W = frame().width();
    // Only a carousel at rest on the middle page moves on; a tick that finds it between pages does
    // nothing.
    if (x == W) {
        scrollView_->setContentOffset({2 * W, 0}, true);
        // One settle step at most may be pending, since each one that finds the right page showing
        // advances the index.
        if (settleTimer_) hv::RunLoop::main().cancel(settleTimer_);
        settleTimer_ = hv::RunLoop::main().schedule(hv::Seconds(kAutoScrollSettle), hv::guarded(this, [this] {
            // The id is spent once the step runs; zero keeps the destructor and the next tick from
            // cancelling it.
            settleTimer_ = 0;
            scrollViewDidAutoScroll();
        }));
    } else if (x == 0) {
        scrollView_->setContentOffset({W, 0}, true);
    }
}

void CarouselView::scrollViewDidAutoScroll() {
    const double w = scrollView_->frame().width();
    // The list may have been emptied since the move: then only the page is reset.
    if (!items_.empty() && scrollView_->contentOffset().x == 2 * w)
        currentImageIndex_ = (currentImageIndex_ + 1) % items_.size();
    // The middle view receives the picture that the right page has just brought in, and the jump
    // back is not animated, so the change of page does not show.
    refillImageViews();
    scrollView_->setContentOffset({frame().width(), 0}, false);
    showCurrentPage();
}

void CarouselView::singleTapGestureRecognizer() {
    if (items_.empty() || currentImageIndex_ >= items_.size()) return;
    // The locked pointer keeps the delegate alive until the call returns.
    auto d = delegate();
    if (!d) return;
    // A copy: the delegate may replace the list while it handles the tap.
    const CarouselItem item = items_[currentImageIndex_];
    d->foucusImageFrameDidSelectItem(*this, item);
}

// Keeps an automatic move from starting under the user's finger.
void CarouselView::scrollViewWillBeginDragging(hv::ScrollView&) { stopTimer(); }

void CarouselView::scrollViewDidEndDragging(hv::ScrollView&, bool) {
    // Same conditions as in restartTimerIfNeeded, so a drag does not start auto play where it was
    // off.
    if (items_.size() > 1 && isAutoPlay_) startTimer();
}

void CarouselView::scrollViewDidEndDecelerating(hv::ScrollView&) {
    // Has to read the offset before the next line resets it; the other way round it would find the
    // middle page and the index would not change.
    reloadImage();
    scrollView_->setContentOffset({frame().width(), 0}, false);
    showCurrentPage();
}
