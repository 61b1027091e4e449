/*
 * Lays attachment thumbnails out in a row and leads from the add button through a menu to a
 * picker. The row is a picture of the list last given to setImgList: a picked item goes to the
 * owner, and a changed list is shown by calling setImgList again. Delegate holds one owner that is
 * cast to each role it may play, and a role it lacks gives null. It must be set before setImgList,
 * which hands it to the thumbnails as it builds them. Delete mode lives in the thumbnails
 * themselves, and the shake methods, touches and the camera and album entries all change it there.
 */
#include "ui/attachments/PhotoScrollView.h"

#include "core/Navigator.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/media/AssetsPickerController.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "ui/attachments/FilesTableViewController.h"
#include "ui/attachments/IDCardCaptureDelegate.h"
#include "ui/attachments/IDCardCaptureScreen.h"
#include "ui/attachments/ThumbnailView.h"

PhotoScrollView::PhotoScrollView(hv::Rect frame) : hv::ScrollView(frame) {}

// Builds the row from nothing each time. The tap and hidden settings reach the new views only
// through setCanTap, so that call has to follow a rebuild.
void PhotoScrollView::setImgList(const std::vector<PhotoItem>& items) {
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    imgViewArray.clear();
    // Null when the owner is gone or doesn't take thumbnail events.
    auto owner = std::dynamic_pointer_cast<ThumbnailViewDelegate>(Delegate.lock());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Slots are 71 apart, 57 for the thumbnail and 14 for the gap: item 0 starts at 14, item 2
        // at 14 + 142 = 156.
        auto item = std::make_shared<ThumbnailView>(hv::Rect(14 + 71.0 * i, 0, 57, 62));
        item->Delegate = owner;
        item->index = static_cast<int>(i);
        std::string label = "附件" + std::to_string(i + 1);  // how the text front end names it
        if (items[i].isImage()) {
            item->setImg(items[i].image);
            item->imageView()->setAccessibilityIdentifier(label);
            item->imageView()->setAccessibilityLabel(label);
        } else if (!items[i].file.empty()) {
            item->setImg(hv::Image::named("file"));
            item->imageView()->setAccessibilityIdentifier(label);
            item->imageView()->setAccessibilityLabel(label);
            // Hides the string of the same name until this branch ends; the delete badge below
            // uses the string again.
            auto label = std::make_shared<hv::Label>(hv::Rect(8, 20, 38, 40));
            label->setFont(hv::Font::systemFontOfSize(10));
            label->setNumberOfLines(0);
            label->setTextColor(hv::Color::rgb(0, 0, 255));
            // A record without a "fileName" still gets its label, left blank.
            auto name = items[i].file.find("fileName");
            label->setText(name == items[i].file.end() ? "" : name->second);
            item->addSubview(label);
        }
        // The badge says which attachment it deletes: in delete mode every thumbnail has one.
        if (item->deleteBtn()) item->deleteBtn()->setAccessibilityLabel("刪除" + label);
        // An entry with neither picture nor file keeps its slot too, so positions here match the
        // caller's list.
        imgViewArray.push_back(item);
        addSubview(item);
    }
    // Stays null when the row is full, which is why setCanTap tests it.
    photoBtn_.reset();
    // A limit of 0 means no limit. With a limit of 3, the button follows two items and is left out
    // at three.
    if (maxPhotoNum == 0 || static_cast<std::int64_t>(items.size()) < maxPhotoNum) {
        photoBtn_ = std::make_shared<hv::Button>();
        photoBtn_->setFrame(hv::Rect(14 + 71.0 * items.size(), 5, 57, 62));
        photoBtn_->setImage(hv::Image::named("zengjiab"));
        photoBtn_->setImage(hv::Image::named("zengjiab"), hv::ControlState::Highlighted);
        photoBtn_->setAccessibilityIdentifier("添加附件");
        photoBtn_->setAccessibilityLabel("添加附件");
        photoBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { openMenu(); }));
        addSubview(photoBtn_);
    }
}

void PhotoScrollView::setCanTap(bool canTap) {
    for (auto& item : imgViewArray) item->setCanTap(canTap);
    if (photoBtn_) {
        photoBtn_->setEnabled(canTap);
        // setHiddenAddBtn just stores its flag; this is where it takes effect on the button.
        photoBtn_->setHidden(hiddenAddBtn_);
    }
    canTap_ = canTap;
}

void PhotoScrollView::openMenu() {
    // The owner hears of the tap before the entries are chosen, so upload flags it sets in addTap
    // already count for this menu.
    if (auto d = std::dynamic_pointer_cast<PhotoScrollViewDelegate>(Delegate.lock())) d->addTap();
    std::vector<std::string> entries{"打開照相機", "從手機相冊種獲取"};
    // At most one third entry is added, and file upload wins when both flags are set.
    // clickedButtonAtIndex repeats this order to know what index 2 stands for, so the two must
    // change together.
    if (isHasFileUpload) entries.push_back("從手機目錄中獲取文件");
    else if (hasIDCardUpload) entries.push_back("上傳身份證");
    sheet_ = std::make_shared<hv::ActionSheet>("", std::static_pointer_cast<PhotoScrollView>(shared_from_this()),
                                               "取消", "", entries);
    // Falls back to the strip itself when it has no parent view.
    sheet_->showInView(superview() ? superview()->shared_from_this() : shared_from_this());
}

void PhotoScrollView::didMoveToWindow() {
    // A menu left up would open the camera or the album over whatever shows later.
    if (!window() && sheet_ && sheet_->isVisible()) sheet_->dismissWithClickedButtonIndex(sheet_->cancelButtonIndex(), false);
}

void PhotoScrollView::clickedButtonAtIndex(hv::ActionSheet& sheet, int buttonIndex) {
    // Tested before the fixed numbers, because with just two entries listed the cancel button
    // could itself be index 2.
    if (buttonIndex == sheet.cancelButtonIndex()) return;
    // The flags are read again here, so changing them while the menu is up would change what the
    // third entry opens.
    if (buttonIndex == 2) {
        if (isHasFileUpload) localFile();
        else if (hasIDCardUpload) takeIDCard();
    } else if (buttonIndex == 1) {
        localPhoto();
    } else if (buttonIndex == 0) {
        takePhoto();
    }
}

// Takes the row out of delete mode before a picker opens. Both steps depend on the owner
// implementing PhotoScrollViewDelegate; without it the thumbnails are left as they are.
void PhotoScrollView::tellHasTapAct() {
    if (auto d = std::dynamic_pointer_cast<PhotoScrollViewDelegate>(Delegate.lock())) {
        d->hasTapAct();
        shakeStop();
    }
}

void PhotoScrollView::takePhoto() {
    // Without a camera the entry does nothing, and the owner is not told of a tap.
    if (!hv::ImagePickerController::isSourceTypeAvailable(hv::ImagePickerController::SourceType::Camera)) return;
    auto owner = Delegate.lock();
    if (!owner) return;
    auto picker = std::make_shared<hv::ImagePickerController>();
    picker->sourceType = hv::ImagePickerController::SourceType::Camera;
    picker->allowsEditing = true;
    picker->delegate = std::dynamic_pointer_cast<hv::ImagePickerControllerDelegate>(owner);
    tellHasTapAct();
    owner->presentViewController(std::make_shared<hv::NavigationController>(picker), true);
}

void PhotoScrollView::localPhoto() {
    tellHasTapAct();
    auto owner = Delegate.lock();
    if (!owner) return;
    // Chooses between the image picker with editing switched on and the assets picker, which takes
    // a selection limit.
    if (isBigImg) {
        auto picker = std::make_shared<hv::ImagePickerController>();
        picker->sourceType = hv::ImagePickerController::SourceType::PhotoLibrary;
        picker->allowsEditing = true;
        picker->delegate = std::dynamic_pointer_cast<hv::ImagePickerControllerDelegate>(owner);
        owner->presentViewController(std::make_shared<hv::NavigationController>(picker), true);
        return;
    }
    auto picker = std::make_shared<hv::AssetsPickerController>();
    // A zero or negative limit is passed as 0, so a negative number is not cast to a huge unsigned
    // one.
    picker->maximumNumberOfSelection = maxPhotoNum > 0 ? static_cast<std::size_t>(maxPhotoNum) : 0;
    picker->delegate = std::dynamic_pointer_cast<hv::AssetsPickerControllerDelegate>(owner);
    owner->presentViewController(std::make_shared<hv::NavigationController>(picker), true);
}

void PhotoScrollView::localFile() {
    auto owner = Delegate.lock();
    // This picker is pushed rather than presented, so an owner outside a navigation controller
    // gets no picker.
    if (!owner || !owner->navigationController()) return;
    auto picker = std::make_shared<FilesTableViewController>();
    // The cast may give null; the picker tests its delegate before calling it.
    picker->delegate = std::dynamic_pointer_cast<FilesTableViewControllerDelegate>(owner);
    owner->navigationController()->pushViewController(picker, true);
}

void PhotoScrollView::takeIDCard() {
    // The ID-card capture belongs to the personal-data screens; it hands its picture to the host.
    auto owner = Delegate.lock();
    if (!owner) return;
    auto screen = Navigator::present(*owner, "Mine", "IDCardViewController", hv::Json::object(), Navigator::Wrap::Navigation);
    // The screen is opened by name, so its type is learned through this cast. If the cast fails,
    // no delegate is set and the rest goes on.
    if (auto capture = std::dynamic_pointer_cast<IDCardCaptureScreen>(screen))
        capture->setDelegate(std::dynamic_pointer_cast<IDCardCaptureDelegate>(owner));
}

void PhotoScrollView::shakeAll() {
    for (auto& item : imgViewArray) shakeImageViewWithImgView(*item);
}

// These three settings together make up delete mode, and shakeStop and touchesBeganAt undo the
// same three.
void PhotoScrollView::shakeImageViewWithImgView(ThumbnailView& item) {
    item.hasRotation = true;
    item.speed = 1.0;
    item.deleteShow();
}

void PhotoScrollView::shakeStop() {
    for (auto& item : imgViewArray) {
        item->speed = 0;
        item->hasRotation = false;
        item->deleteHidden();
    }
}

void PhotoScrollView::resume() {
    for (auto& item : imgViewArray) item->resume();
}

void PhotoScrollView::touchesBeganAt(hv::Point p) {
    auto host = view.lock();
    for (auto& item : imgViewArray) {
        // bounds() is in the thumbnail's own coordinates, so the touch is converted for each one.
        // Without a host view the point is used unconverted.
        hv::Point local = host ? host->convertPointToView(p, item.get()) : p;
        // The thumbnail under the touch keeps its state and its badge, while the others leave
        // delete mode.
        if (!item->bounds().contains(local)) {
            item->speed = 0;
            item->hasRotation = false;
            item->deleteHidden();
        }
    }
}
