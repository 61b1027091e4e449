/*
 * Shows photos from a data source one at a time and saves a pressed one to the album. Swipes and
 * arrows both go through setCurrentPhotoIndex, which clamps the index and lets showCurrent redraw
 * the title and the picture on a single reused page. A photo without a picture at hand is loaded
 * through a callback, and the shown_ counter tells a late result from the awaited one. Saving runs
 * from the page's long press through an action sheet and the photo library to an alert. The data
 * source is held weakly and asked afresh on each redraw; once it is gone, the browser counts as
 * empty.
 */
#include "ui/attachments/PhotoBrowser.h"

#include "platform/core/Guarded.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SwipeGestureRecognizer.h"

// The link back to the browser is weak because the browser owns the page; a strong one would form
// a cycle that keeps both alive.
PhotoBrowserPage::PhotoBrowserPage(hv::Rect frame, std::weak_ptr<PhotoBrowser> browser)
    : hv::View(frame), browser_(std::move(browser)) {
    imageView_ = std::make_shared<hv::ImageView>(hv::Rect(0, 0, frame.size.width, frame.size.height));
    imageView_->setContentMode(hv::ContentMode::AspectFit);
    // The browser attaches its long-press and swipe recognizers to this view, so it has to accept
    // touches.
    imageView_->setUserInteractionEnabled(true);
    imageView_->setAccessibilityIdentifier("照片");
    imageView_->setAccessibilityLabel("照片");
    addSubview(imageView_);
}

void PhotoBrowserPage::handleLongTap(hv::GestureRecognizer& recognizer) {
    // Acting on Began alone gives one sheet per press, however many states the recognizer reports.
    if (recognizer.state() != hv::GestureRecognizer::State::Began) return;
    if (auto b = browser_.lock()) b->showSavePhotoMessage(*imageView_);
}

std::shared_ptr<PhotoBrowser> PhotoBrowser::openingAt(std::weak_ptr<PhotoBrowserDataSource> dataSource,
                                                    std::size_t index, bool actionButton) {
    auto browser = std::make_shared<PhotoBrowser>(std::move(dataSource));
    browser->displayActionButton = actionButton;
    browser->displayNavArrows = false;
    browser->displaySelectionButtons = false;
    browser->zoomPhotosToFill = true;
    browser->alwaysShowControls = false;
    browser->enableGrid = true;
    browser->startOnGrid = false;
    browser->autoPlayOnAppear = false;
    browser->customImageSelectedIconName = "ImageSelected.png";
    browser->customImageSelectedSmallIconName = "ImageSelectedSmall.png";
    // While the view is not loaded this just clamps and stores the index, and viewDidLoad draws
    // it. The data source must already be able to give its count, since a count of zero turns the
    // index into 0.
    browser->setCurrentPhotoIndex(index);
    return browser;
}

PhotoBrowser::PhotoBrowser(std::weak_ptr<PhotoBrowserDataSource> dataSource) : dataSource_(std::move(dataSource)) {}

std::size_t PhotoBrowser::photoCount() {
    auto ds = dataSource_.lock();
    return ds ? ds->numberOfPhotosInPhotoBrowser(*this) : 0;
}

void PhotoBrowser::setCurrentPhotoIndex(std::size_t index) {
    std::size_t n = photoCount();
    // Zero photos are handled apart because n - 1 would wrap round on an unsigned 0. With 5
    // photos, index 7 becomes 4, so paging past the last photo stays on it.
    current_ = n == 0 ? 0 : std::min(index, n - 1);
    if (isViewLoaded()) showCurrent();
}

void PhotoBrowser::viewDidLoad() {
    view()->setBackgroundColor(hv::Color::black());
    page_ = std::make_shared<PhotoBrowserPage>(hv::Screen::bounds(), hv::sharedFrom(this));
    // A plain pointer, because a shared_ptr captured by a gesture that the page's own image view
    // holds would keep the page alive for ever.
    auto* page = page_.get();
    page_->imageView()->addGestureRecognizer(std::make_shared<hv::LongPressGestureRecognizer>(
        hv::guarded(page, [page](hv::GestureRecognizer& g) { page->handleLongTap(g); })));
    // A finger drawn leftwards brings the next photo, rightwards the one before.
    for (int direction : {hv::SwipeGestureRecognizer::Left, hv::SwipeGestureRecognizer::Right}) {
        // Paging back stops at photo 0, where current_ - 1 would wrap to a huge value and be
        // clamped to the last photo. Paging forward needs no such test, as setCurrentPhotoIndex
        // clamps it.
        auto swipe = std::make_shared<hv::SwipeGestureRecognizer>(hv::guarded(this, [this, direction](hv::GestureRecognizer&) {
            if (direction == hv::SwipeGestureRecognizer::Left) setCurrentPhotoIndex(current_ + 1);
            else if (current_ > 0) setCurrentPhotoIndex(current_ - 1);
        }));
        swipe->setDirection(direction);
        page_->imageView()->addGestureRecognizer(swipe);
    }
    view()->addSubview(page_);
    // The arrows only where the opener asks for them; a swipe pages either way.
    if (displayNavArrows) {
        // The flag is read once, as the view loads, so setting it later adds no arrows.
        navigationItem().setRightBarButtonItems(
            {hv::BarButtonItem::withTitle(
                 "下一張", hv::BarButtonItem::Style::Plain,
                 hv::guarded(this, [this](hv::BarButtonItem&) { setCurrentPhotoIndex(current_ + 1); })),
             hv::BarButtonItem::withTitle("上一張", hv::BarButtonItem::Style::Plain,
                                          hv::guarded(this, [this](hv::BarButtonItem&) {
                                              if (current_ > 0) setCurrentPhotoIndex(current_ - 1);
                                          }))});
    }
    showCurrent();
}

void PhotoBrowser::showCurrent() {
    std::size_t n = photoCount();
    // current_ counts from 0 and the title from 1: index 2 of 5 reads "3 / 5".
    setTitle(n == 0 ? "" : std::to_string(current_ + 1) + " / " + std::to_string(n));
    auto ds = dataSource_.lock();
    auto photo = ds && n > 0 ? ds->photoBrowserPhotoAtIndex(*this, current_) : std::nullopt;
    auto imageView = page_->imageView();
    // Cleared first, so the previous photo doesn't stay under the new title while a load runs or
    // when there is no photo.
    imageView->setImage(nullptr);
    // Raised before the early returns, so a missing photo or one at hand also outdates loads still
    // under way. If photo A starts load 1 and a swipe to B starts load 2, A's late answer finds
    // shown_ at 2 and is dropped.
    std::uint64_t load = ++shown_;
    if (!photo) return;
    if (photo->image) {
        imageView->setImage(photo->image);
        return;
    }
    hv::ImageLoader::shared().loadImage(photo->url, hv::guarded(this, [this, load](hv::ImagePtr image) {
        if (shown_ == load) page_->imageView()->setImage(image);
    }));
}

void PhotoBrowser::showSavePhotoMessage(hv::ImageView& imageView) {
    // Fixes the picture at the moment of the press, so a page change while the sheet is up doesn't
    // alter what is saved. It is null if the photo has not loaded yet, and the save choice then
    // does nothing.
    currentImage = imageView.image();
    // Below system 8 an action sheet, from 8 on an action-sheet style alert: both list
    // the save choice first and the cancel last.
    sheet_ = std::make_shared<hv::ActionSheet>("", std::static_pointer_cast<PhotoBrowser>(shared_from_this()), "取消",
                                               "", std::vector<std::string>{"保存圖片到手機"});
    sheet_->showInView(view());
}

void PhotoBrowser::clickedButtonAtIndex(hv::ActionSheet& sheet, int buttonIndex) {
    // Index 0 is the save entry; cancel and any other index end here.
    if (buttonIndex != 0 || !currentImage) return;
    hv::PhotoLibrary::saveImageToSavedPhotosAlbum(currentImage,
                                                  hv::guarded(this, [this](bool ok) { imageDidFinishSaving(ok); }));
}

void PhotoBrowser::imageDidFinishSaving(bool ok) {
    // Passes an empty delegate, since nothing follows once the message is dismissed.
    auto alert = std::make_shared<hv::AlertView>("提示", ok ? "已存入手机相册" : "保存失败",
                                                 std::weak_ptr<hv::AlertViewDelegate>(), "确定");
    alert->show();
}
