#include "shell/AttachmentDemoViewController.h"

#include <filesystem>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "platform/core/Guarded.h"
#include "platform/core/NotificationCenter.h"
#include "platform/foundation/Folders.h"
#include "platform/media/ImageEncoding.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/attachments/FileViewController.h"

namespace fs = std::filesystem;

namespace hv::shell {

namespace {

// A small gradient picture, so the album has real pixels to upload.
std::string samplePicture(int shade) {
    RgbPixels p;
    p.width = 320;
    p.height = 240;
    p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            auto* px = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
            px[0] = static_cast<char>(x * 255 / p.width);
            px[1] = static_cast<char>(y * 255 / p.height);
            px[2] = static_cast<char>(shade);
        }
    return encodeJpeg(p, 90).value_or("");
}

void writeIfEmpty(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files) {
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_empty(folder, ec)) return;
    for (const auto& [name, bytes] : files) Folders::writeFileAtomically((fs::path(folder) / name).string(), bytes, 0644);
}

}  // namespace

void AttachmentDemoViewController::seedSampleMedia() {
    writeIfEmpty(PhotoLibrary::albumDirectory(), {{"IMG_0001.jpg", samplePicture(40)}, {"IMG_0002.jpg", samplePicture(200)}});
    writeIfEmpty(PhotoLibrary::cameraDirectory(), {{"shot.jpg", samplePicture(120)}});
    std::error_code ec;
    std::string docs = MixUtil::getDocumentDirectory();
    if (!fs::exists(fs::path(docs) / "會議紀要.txt", ec))
        Folders::writeFileAtomically((fs::path(docs) / "會議紀要.txt").string(), "周一上午九點開會。\n", 0644);
    if (!fs::exists(fs::path(docs) / "notes.xyz", ec))
        Folders::writeFileAtomically((fs::path(docs) / "notes.xyz").string(), "unknown kind", 0644);
}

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
    auto self = std::static_pointer_cast<AttachmentDemoViewController>(shared_from_this());
    photoView_->setDelegate(self);
    photoView_->setIsEdit(true);
    photoView_->scrollV->view = view();
    if (variant_ == "file") {
        photoView_->isContribut = true;
        photoView_->scrollV->isHasFileUpload = true;
    }
    if (variant_ == "image") photoView_->affixGroupNo = "1001";
    else if (variant_ == "file") photoView_->affixGroupNo = "1002";
    view()->addSubview(photoView_);
    status_ = std::make_shared<Label>(Rect(8, 240, w - 16, 21));
    view()->addSubview(status_);
    for (const char* name : {"uploadAffix", "deleteAffix"})
        NotificationCenter::defaultCenter().addObserver(
            name, hv::guarded(this, [this](const Notification&) { refreshCount(); }), std::weak_ptr<const void>(self));
    refreshCount();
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
    if (!local || !navigationController()) return;
    auto page = std::make_shared<FileViewController>();
    page->setFileUrl(*local);
    navigationController()->pushViewController(page, true);
}

}  // namespace hv::shell
