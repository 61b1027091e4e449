#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"
#include "ui/attachments/IDCardCaptureScreen.h"
#include "ui/attachments/PhotoBrowser.h"

namespace hv {
class Button;
class ImageView;
}  // namespace hv

// Both sides of an ID card, each taken only through the card camera, shown, enlarged
// or deleted; "保存" joins them, front above back, into one picture for the delegate
// (the host's attachment panel), which closes the screen when it takes it.
class IDCardViewController : public hv::ViewController, public PhotoBrowserDataSource, public IDCardCaptureScreen {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "IDCardViewController";
    static constexpr const char* kPlaceholder = "idCardFront";

    void setDelegate(std::weak_ptr<IDCardCaptureDelegate> delegate) override { delegate_ = std::move(delegate); }
    void viewDidLoad() override;

    void frontCameraBtnClick();
    void backCameraBtnClick();
    void frontDeleteBtnClick();
    void backDeleteBtnClick();
    void frontEnlargeBtnClick();
    void backEnlargeBtnClick();
    void cancelBtnClick();
    void saveBtnClick();
    void frontBtnsStatus(bool empty);
    void backBtnsStatus(bool empty);
    hv::ImagePtr composeImg() const;
    void showPhotos(const hv::ImagePtr& image);

    std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser& browser) override { return photos_.size(); }
    std::optional<PhotoBrowserPhoto> photoBrowserPhotoAtIndex(PhotoBrowser& browser, std::size_t index) override;

    const hv::ImagePtr& frontImg() const { return frontImg_; }
    const hv::ImagePtr& backImg() const { return backImg_; }

private:
    struct Side {
        std::shared_ptr<hv::ImageView> imageView;
        std::shared_ptr<hv::Button> camera, remove, enlarge;
    };
    Side makeSide(int side, double top);
    void takePhoto(int side);
    void deletePhoto(int side);
    static void setButtons(Side& side, bool empty);

    std::weak_ptr<IDCardCaptureDelegate> delegate_;
    hv::ImagePtr frontImg_, backImg_;
    std::vector<PhotoBrowserPhoto> photos_;
    Side front_, back_;
};
