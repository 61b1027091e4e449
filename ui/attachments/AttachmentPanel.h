#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/ImgInfo.h"
#include "platform/media/AssetsPickerController.h"
#include "platform/media/ImagePickerController.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/View.h"
#include "ui/attachments/FilesTableViewController.h"
#include "ui/attachments/ThumbnailView.h"
#include "ui/attachments/PhotoBrowser.h"
#include "ui/attachments/PhotoScrollView.h"
#include "ui/attachments/AttachmentPanelDelegate.h"

namespace hv {
class ImageView;
class Label;
struct HttpError;
class ViewController;
}  // namespace hv

// The attachment panel a form embeds: title, thumbnail strip, notice and counter. It
// lists the record's attachment group on the server, uploads what the employee picks,
// deletes what the employee removes and opens pictures full screen; the host reads
// `myPhotoPoint` and `affixGroupNo` back. Five variants by flags: default, comment
// (`isNoAround`), dating (`isNoAround` + `isSeparate`), file (`isContribut`) and
// fixed-address (`uploadPicRequestRUL` set). Posts "uploadAffix" and "deleteAffix".
class AttachmentPanel : public hv::View, public hv::AlertViewDelegate, public PhotoBrowserDataSource {
public:
    AttachmentPanel();
    explicit AttachmentPanel(hv::Rect frame);
    ~AttachmentPanel() override;
    const char* kind() const override { return "AttachmentPanel"; }

    // ---- configuration, in the order hosts call it ----
    void setMaxPhotoNum(std::int32_t n);
    std::int32_t maxPhotoNum() const { return maxPhotoNum_; }
    void setMinPhotoNum(std::int32_t n);
    std::int32_t minPhotoNum() const { return minPhotoNum_; }
    void setName(const std::string& text);
    void setPhotoItem(std::vector<PhotoItem> items);
    std::vector<PhotoItem> photoItem;
    void setShowProgress(bool show);
    void setNotice(const std::string& text);
    void setPhotoViewType(int type);
    // The host: a screen adopting AttachmentPanelDelegate (and the forwarding of AttachmentPanelHost).
    void setDelegate(const std::shared_ptr<hv::ViewController>& host);
    std::shared_ptr<hv::ViewController> Delegate() const { return delegate_.lock(); }
    void setIsEdit(bool edit);
    bool isEdit() const { return isEdit_; }
    void setHiddenAddBtn(bool hidden);
    void setIsBigImg(bool big);
    bool isBigImg() const { return isBigImg_; }

    bool isNoAround = false;
    bool isSeparate = false;
    bool isContribut = false;
    bool showProgress() const { return showProgress_; }
    std::string uploadPicRequestRUL, queryAffixRequestRul, delectRequestUrl;
    std::shared_ptr<hv::ImageView> bigImgView;
    hv::ImagePtr bigImage;
    std::size_t bigPosition = 0;
    std::optional<std::string> affixGroupNo;
    std::int32_t myPhotoPoint = 0;
    std::vector<std::string> affixIdArray;
    std::vector<std::string> itemNoArray;
    std::shared_ptr<PhotoScrollView> scrollV;

    double photoBigViewHeight() const;
    void nameFontWithFont(int size);
    bool isEnough();
    void afterDismiss();

    // ---- requests ----
    void upload();
    void uploadFiles();
    void uploadWithIsCoverImg(const std::string& isCoverImg, const std::string& keyword);
    void queryAffix();
    void queryAffixForImg();
    void queryAffixForFiles();
    void queryAffixOfSperate();
    void removeFile(std::size_t index, bool isBigImg);
    void removeAllFile();
    void removeAllFileOfSeparate() {}
    // Dating variant: the group lists a cover (its picture may have failed to load).
    bool hasListedCover() const { return coverInfo_.has_value(); }

    // ---- what the host forwards ----
    void assetPickerController(hv::AssetsPickerController& picker, const std::vector<hv::Asset>& assets);
    void imagePickerController(hv::ImagePickerController& picker, const hv::ImagePickerMediaInfo& info);
    void assetFilesPickerController(FilesTableViewController& picker, const std::vector<PickedFile>& files);
    void assetIDCardPickerController(hv::ViewController& capture, const hv::ImagePtr& image);
    void imgViewItemDidSelectDeleteButtonAtIndex(ThumbnailView& item, int index);
    void imgViewItemLargeImgAtIndex(ThumbnailView& item, int index);
    // The full-screen browser over the listed pictures, opened at `index`.
    void openBrowserAt(int index);
    void clickedButtonAtIndex(hv::AlertView& alert, int buttonIndex) override;
    // A touch on the panel at a point of the host's view.
    void touchesBeganAt(hv::Point pointInHostView);
    // A touch the platform hands the panel (its own coordinates): delete mode ends for
    // the thumbnails it misses.
    void touchesBegan(hv::Point p) override;

    // PhotoBrowserDataSource
    std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photos_.size(); }
    std::optional<PhotoBrowserPhoto> photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) override;

    // The private name list (relative server paths; dating: the records' addresses).
    const std::vector<std::string>& imgNameArray() const { return imgNameArray_; }
    const std::shared_ptr<hv::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<hv::Label>& noticeLabel() const { return noticeLabel_; }
    const std::shared_ptr<hv::Label>& progress() const { return progress_; }
    const std::shared_ptr<hv::AlertView>& deleteQuestion() const { return alert_; }

private:
    void rebuildStrip(bool canTap);
    void updateCounter();
    bool refusePick(std::size_t adding);
    void sendUpload(const std::string& path, bool fullAddress, std::vector<hv::MultipartPart> parts,
                    bool isCover, std::function<void()> relist);
    void place(PhotoItem item, const std::string& name, const std::string& id, const std::string& itemNo,
               std::size_t listIndex);
    void loadList(bool files);
    void failed(const hv::HttpError& error);
    bool addPicture(std::vector<hv::MultipartPart>& parts, const hv::ImagePtr& image, const std::string& name);
    void uploadFailed(bool isCover);
    std::string addressFor(const std::string& path) const;
    void postNotification(const char* name);
    void placeLifePhoto(PhotoItem item, const ImgInfo& info, const std::string& id, std::size_t listIndex);
    void takeCover(hv::ImagePtr picture);

    std::int32_t maxPhotoNum_ = 0, minPhotoNum_ = 0;
    bool isEdit_ = false, showProgress_ = false, hiddenAddBtn_ = false, isBigImg_ = false;
    std::weak_ptr<hv::ViewController> delegate_;
    std::vector<std::string> imgNameArray_;
    // The list positions of the items placed from the current list, in order.
    std::vector<std::size_t> listSlots_;
    std::vector<ImgInfo> imgInfoArray_;  // dating variant, cover first
    // Dating variant: the group's cover as listed, whether or not its picture loaded, and
    // a picked cover that replaces the shown one only once its upload has succeeded.
    std::optional<ImgInfo> coverInfo_;
    hv::ImagePtr pendingCover_;
    std::shared_ptr<hv::Label> nameLabel_, noticeLabel_, progress_;
    double nameHeight_ = 0, scrollHeight_ = 0, noticeHeight_ = 0;
    std::vector<PhotoBrowserPhoto> photos_;
    std::weak_ptr<ThumbnailView> pendingItem_;
    std::size_t pendingIndex_ = 0;
    std::shared_ptr<hv::AlertView> alert_;
    std::uint64_t listGeneration_ = 0;  // a newer list load makes older fetches stale
};
