/*
 * Shows one attachment panel on a page of its own, with a line below it giving the number of
 * stored attachments and the group. The variant text decides which extras the panel offers and
 * whether it starts with a group. Upload and delete notifications refresh the line, and the
 * panel's requests to show a picture or a file become pages pushed on the navigation controller.
 */
#include "shell/AttachmentDemoViewController.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "platform/core/Guarded.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/attachments/FileViewController.h"

namespace hv::shell {

void AttachmentDemoViewController::viewDidLoad() {
    setTitle("附件");
    view()->setBackgroundColor(Color::white());
    double w = Screen::bounds().size.width;
    photoView_ = std::make_shared<AttachmentPanel>(Rect(0, 70, w, 160));
    photoView_->setMaxPhotoNum(8);
    photoView_->setName("附件上傳:");
    photoView_->setPhotoItem({});
    photoView_->setNotice("請上傳相關證明，最多8個附件。");
    photoView_->setPhotoViewType(4);
    // shared_from_this needs the controller to be owned by a shared_ptr already, so the view must
    // not be loaded from the constructor.
    auto self = std::static_pointer_cast<AttachmentDemoViewController>(shared_from_this());
    photoView_->setDelegate(self);
    photoView_->setIsEdit(true);
    photoView_->scrollV->view = view();
    if (variant_ == "file") {
        photoView_->isContribut = true;
        photoView_->scrollV->isHasFileUpload = true;
    }
    if (variant_ == "idcard") photoView_->scrollV->hasIDCardUpload = true;
    // "new" and "idcard" match neither branch and leave the group unset.
    if (variant_ == "image") photoView_->affixGroupNo = "1001";
    else if (variant_ == "file") photoView_->affixGroupNo = "1002";
    view()->addSubview(photoView_);
    status_ = std::make_shared<Label>(Rect(8, 240, w - 16, 21));
    view()->addSubview(status_);
    for (const char* name : {"uploadAffix", "deleteAffix"})
        NotificationCenter::defaultCenter().addObserver(
            name, hv::guarded(this, [this](const Notification&) { refreshCount(); }), std::weak_ptr<const void>(self));
    refreshCount();
    // Comes last, when the status label and the observers are in place. Without a group there is
    // nothing to query.
    if (photoView_->affixGroupNo) photoView_->queryAffix();
}

void AttachmentDemoViewController::refreshCount() {
    status_->setText("已存附件：" + std::to_string(photoView_->myPhotoPoint) + " 組號：" +
                     photoView_->affixGroupNo.value_or("（無）"));
}

void AttachmentDemoViewController::pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) {
    if (auto nav = navigationController()) nav->pushViewController(browser, true);
}

void AttachmentDemoViewController::pushToFileView(const std::string& relativePath) {
    auto local = MixUtil::cachePathFor(AppDelegate::shared().cacheDirectory, relativePath);
    // Without a local cache path or a navigation controller the request is dropped silently.
    if (!local || !navigationController()) return;
    auto page = std::make_shared<FileViewController>();
    page->setFileUrl(*local);
    navigationController()->pushViewController(page, true);
}

}  // namespace hv::shell
