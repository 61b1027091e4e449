/*
 * Collects a front and a back picture of an ID card and hands them on as one image. Each side has
 * a picture view and three buttons built by makeSide(), and its stored image decides whether the
 * side counts as taken. takePhoto() opens the camera screen and stores what it returns,
 * deletePhoto() clears it, and showPhotos() opens it in a browser. Saving needs both sides, joins
 * them in composeImg() and passes the result to the delegate.
 */
#include "profile/idcard/IDCardViewController.h"

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "platform/core/Guarded.h"
#include "platform/core/RunLoop.h"
#include "platform/draw/ImageContext.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "profile/idcard/IDCardCameraViewController.h"
#include "profile/idcard/IDInfo.h"
#include "ui/attachments/IDCardCaptureDelegate.h"

namespace {
// What a person reads on each side's buttons, and the names of its picture.
struct SideTexts {
    const char *name, *camera, *remove, *enlarge;
};
constexpr SideTexts kFrontTexts{"身份證正面", "拍攝正面", "刪除正面", "放大正面"};
constexpr SideTexts kBackTexts{"身份證背面", "拍攝背面", "刪除背面", "放大背面"};
}  // namespace

void IDCardViewController::viewDidLoad() {
    setTitle("上傳身份證");
    view()->setBackgroundColor(hv::Color::white());
    navigationItem().setLeftBarButtonItem(hv::BarButtonItem::withTitle(
        "取消", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { cancelBtnClick(); })));
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "保存", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { saveBtnClick(); })));
    // The sides must be built before their status is set, because setButtons() does nothing for a
    // side without buttons.
    front_ = makeSide(1, 80);
    back_ = makeSide(2, 330);
    frontBtnsStatus(true);
    backBtnsStatus(true);
}

// On a screen 320 wide the picture spans x = 20 to 300. The buttons, each 90 wide, start at 20
// (delete), 115 (camera) and 210 (enlarge), the last ending level with the picture. For the front,
// with top 80, the picture ends at y = 256 and the buttons begin at 264.
IDCardViewController::Side IDCardViewController::makeSide(int side, double top) {
    const SideTexts& texts = side == 1 ? kFrontTexts : kBackTexts;
    double w = hv::Screen::bounds().width();
    Side made;
    made.imageView = std::make_shared<hv::ImageView>(hv::Rect(w * 0.5 - 140, top, 280, 176));
    made.imageView->setImage(hv::Image::named(kPlaceholder));
    made.imageView->setAccessibilityIdentifier(texts.name);
    view()->addSubview(made.imageView);
    // The helper borrows makeSide()'s locals by reference and is used only inside it. The tap
    // handler outlives the call, so it captures this and the member pointer by value.
    auto button = [&](const char* title, double x, auto action) {
        auto b = std::make_shared<hv::Button>();
        b->setFrame(hv::Rect(x, top + 184, 90, 36));
        b->setTitle(std::string(title));
        b->setTitleColor(hv::Color::rgb(0, 122, 255));
        b->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this, action](hv::Control&) { (this->*action)(); }));
        view()->addSubview(b);
        return b;
    };
    double left = w * 0.5 - 140;
    if (side == 1) {
        made.camera = button(texts.camera, left + 95, &IDCardViewController::frontCameraBtnClick);
        made.remove = button(texts.remove, left, &IDCardViewController::frontDeleteBtnClick);
        made.enlarge = button(texts.enlarge, left + 190, &IDCardViewController::frontEnlargeBtnClick);
    } else {
        made.camera = button(texts.camera, left + 95, &IDCardViewController::backCameraBtnClick);
        made.remove = button(texts.remove, left, &IDCardViewController::backDeleteBtnClick);
        made.enlarge = button(texts.enlarge, left + 190, &IDCardViewController::backEnlargeBtnClick);
    }
    return made;
}

// An empty side offers only the camera button; a taken one offers delete and enlarge, so a picture
// has to be deleted before another is taken.
void IDCardViewController::setButtons(Side& side, bool empty) {
    if (!side.camera) return;
    // What a person reading the screen as text is told of the side.
    side.imageView->setAccessibilityLabel(side.imageView->accessibilityIdentifier() + (empty ? "：未拍攝" : "：已拍攝"));
    side.camera->setHidden(!empty);
    side.remove->setHidden(empty);
    side.enlarge->setHidden(empty);
}

void IDCardViewController::frontBtnsStatus(bool empty) { setButtons(front_, empty); }
void IDCardViewController::backBtnsStatus(bool empty) { setButtons(back_, empty); }

void IDCardViewController::frontCameraBtnClick() { takePhoto(1); }
void IDCardViewController::backCameraBtnClick() { takePhoto(2); }
void IDCardViewController::frontDeleteBtnClick() { deletePhoto(1); }
void IDCardViewController::backDeleteBtnClick() { deletePhoto(2); }
void IDCardViewController::frontEnlargeBtnClick() { showPhotos(frontImg_); }
void IDCardViewController::backEnlargeBtnClick() { showPhotos(backImg_); }

void IDCardViewController::takePhoto(int side) {
    Navigator::push<IDCardCameraViewController>(
        *this, IDCardCameraViewController::kStoryboard, IDCardCameraViewController::kIdentifier,
        [this, side](IDCardCameraViewController& camera) {
            // Side 1 is the front and 2 the back, here as in makeSide() and on the camera screen.
            camera.setType(side);
            // The recognised fields are not kept here: only the picture is attached.
            camera.achieveResult(hv::guarded(this, [this, side](const IDInfo&, const hv::ImagePtr& image) {
                // The camera screen calls the handler just before it pops itself, so the update is
                // posted as a main-thread task of its own. Both steps are guarded, as this screen
                // may have gone by the time either one runs.
                hv::dispatchMain(hv::guarded(this, [this, side, image] {
                    // The view and the stored image change together: the view is what the person
                    // sees, while saving and enlarging read the stored image.
                    Side& shown = side == 1 ? front_ : back_;
                    shown.imageView->setImage(image);
                    (side == 1 ? frontImg_ : backImg_) = image;
                    setButtons(shown, false);
                }));
            }));
        });
}

// The placeholder is only shown, not stored: the stored image becomes null, so saveBtnClick() asks
// for this side again.
void IDCardViewController::deletePhoto(int side) {
    Side& shown = side == 1 ? front_ : back_;
    shown.imageView->setImage(hv::Image::named(kPlaceholder));
    (side == 1 ? frontImg_ : backImg_) = nullptr;
    setButtons(shown, true);
}

void IDCardViewController::showPhotos(const hv::ImagePtr& image) {
    if (!image) return;
    // The list holds just the picture being enlarged. It is filled before the browser opens,
    // because the browser fetches its photos from here by index.
    photos_.clear();
    photos_.push_back({image, {}});
    // This shared_ptr shares ownership with the screen but points at its data source part, so no
    // second owner is created for the same object.
    auto browser = PhotoBrowser::openingAt(std::shared_ptr<PhotoBrowserDataSource>(shared_from_this(), this), 0, true);
    browser->enableGrid = true;
    browser->startOnGrid = false;
    browser->autoPlayOnAppear = false;
    if (auto nav = navigationController()) nav->pushViewController(browser, true);
}

std::optional<PhotoBrowserPhoto> IDCardViewController::photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) {
    // An index past the list gets no photo instead of reading beyond its end.
    if (index >= photos_.size()) return std::nullopt;
    return photos_[index];
}

void IDCardViewController::cancelBtnClick() { dismissViewControllerAnimated(true); }

void IDCardViewController::saveBtnClick() {
    // The front is checked first, so with both sides missing the person is told about the front
    // alone.
    if (!frontImg_) {
        MixUtil::showError("請上傳身份證正面照片！");
        return;
    }
    if (!backImg_) {
        MixUtil::showError("請上傳身份證背面照片！");
        return;
    }
    auto joined = composeImg();
    // The delegate is held weakly; if it has gone, nothing is delivered. This screen does not
    // close itself here.
    if (auto receiver = delegate_.lock()) receiver->assetIDCardPickerControllerDidFinishPickingImage(*this, joined);
}

// Gives null when a side is missing or no canvas can be made.
hv::ImagePtr IDCardViewController::composeImg() const {
    if (!frontImg_ || !backImg_) return nullptr;
    hv::Size f = frontImg_->pixelSize(), b = backImg_->pixelSize();
    // The front alone sets the canvas: 1280 x 720 gives 1280 x 1440, with the back starting at y =
    // 720. A back of 1280 x 960 would lose its lowest 240 rows. Scale 1 makes one unit one pixel,
    // matching pixelSize().
    hv::ImageContext context(hv::Size{f.width, 2 * f.height}, false, 1);
    if (!context.isValid()) return nullptr;
    context.drawImage(*frontImg_, hv::Rect(0, 0, f.width, f.height));
    // The back at its own size: what falls outside the canvas is cut off.
    context.drawImage(*backImg_, hv::Rect(0, f.height, b.width, b.height));
    return context.image();
}
