#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

namespace hv {
class ImageView;
}
class PhotoBrowser;

// One photo of the browser: a picture at hand, or an address it is loaded from.
struct PhotoBrowserPhoto {
    hv::ImagePtr image;
    std::string url;
};

class PhotoBrowserDataSource {
public:
    virtual ~PhotoBrowserDataSource() = default;
    virtual std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser& browser) = 0;
    // None beyond the list's end.
    virtual std::optional<PhotoBrowserPhoto> photoBrowserPhotoAtIndex(PhotoBrowser& browser, std::size_t index) = 0;
};

// One page of the browser: the photo, with a long press that offers to save it.
class PhotoBrowserPage : public hv::View {
public:
    PhotoBrowserPage(hv::Rect frame, std::weak_ptr<PhotoBrowser> browser);
    const char* kind() const override { return "PhotoBrowserPage"; }
    const std::shared_ptr<hv::ImageView>& imageView() const { return imageView_; }
    void handleLongTap(hv::GestureRecognizer& recognizer);

private:
    std::weak_ptr<PhotoBrowser> browser_;
    std::shared_ptr<hv::ImageView> imageView_;
};

// The full-screen photo browser: one photo at a time, loaded from its address (a swipe
// pages through them, and the arrows "上一張"/"下一張" where the opener shows them); a
// long press on the photo offers to save it to the album and reports the outcome in an
// alert.
class PhotoBrowser : public hv::ViewController, public hv::ActionSheetDelegate {
public:
    explicit PhotoBrowser(std::weak_ptr<PhotoBrowserDataSource> dataSource);
    // The browser as the app's screens open it on a photo: one photo at a time, zoomed
    // to fill, no arrows or selection buttons, the app's selection icons; the action
    // button as the opener asks.
    static std::shared_ptr<PhotoBrowser> openingAt(std::weak_ptr<PhotoBrowserDataSource> dataSource, std::size_t index,
                                                   bool actionButton);

    // The settings the opener chooses.
    bool displayActionButton = true;
    bool displayNavArrows = false;
    bool displaySelectionButtons = false;
    bool zoomPhotosToFill = true;
    bool alwaysShowControls = false;
    bool enableGrid = true;
    bool startOnGrid = false;
    bool autoPlayOnAppear = false;
    std::string customImageSelectedIconName;
    std::string customImageSelectedSmallIconName;

    void setCurrentPhotoIndex(std::size_t index);
    std::size_t currentIndex() const { return current_; }
    std::size_t photoCount();

    hv::ImagePtr currentImage;
    void showSavePhotoMessage(hv::ImageView& imageView);
    void clickedButtonAtIndex(hv::ActionSheet& sheet, int buttonIndex) override;
    void imageDidFinishSaving(bool ok);

    void viewDidLoad() override;
    const std::shared_ptr<PhotoBrowserPage>& page() const { return page_; }

private:
    void showCurrent();
    std::weak_ptr<PhotoBrowserDataSource> dataSource_;
    std::size_t current_ = 0;
    std::shared_ptr<PhotoBrowserPage> page_;
    std::shared_ptr<hv::ActionSheet> sheet_;
    std::uint64_t shown_ = 0;  // the load whose picture the page awaits
};
