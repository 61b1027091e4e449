#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"

namespace hv {
class Button;
class ViewController;
}  // namespace hv
class ThumbnailView;

// What the strip tells its owner; every operation optional.
class PhotoScrollViewDelegate {
public:
    virtual ~PhotoScrollViewDelegate() = default;
    virtual void hasTapAct() {}
    virtual void localFile() {}
    virtual void addTap() {}
};

// One entry of an attachment list: a picture, or a file record (a dictionary whose
// "fileName" names it; a picked file also carries "data", "mimeType" and "fileUrl",
// a stored one "filePath" and "fileNewName").
struct PhotoItem {
    hv::ImagePtr image;
    std::map<std::string, std::string> file;
    bool isImage() const { return image != nullptr; }
};

// The scrolling row of attachment thumbnails with its add button and the menu behind
// it (camera, album, file picker or ID card). It opens the pickers with its owner (the
// host screen) as their delegate and as their presenter; it uploads nothing itself.
class PhotoScrollView : public hv::ScrollView, public hv::ActionSheetDelegate {
public:
    explicit PhotoScrollView(hv::Rect frame);
    const char* kind() const override { return "PhotoScrollView"; }

    // The owner: a screen; thumbnails and pickers report to it.
    std::weak_ptr<hv::ViewController> Delegate;
    std::int32_t maxPhotoNum = 0;
    std::int32_t minPhotoNum = 0;
    bool isHasFileUpload = false;
    bool hasIDCardUpload = false;
    bool isBigImg = false;
    std::weak_ptr<hv::View> view;  // the host's root view, where touches are tested

    void setImgList(const std::vector<PhotoItem>& items);
    const std::vector<std::shared_ptr<ThumbnailView>>& imgList() const { return imgViewArray; }
    std::vector<std::shared_ptr<ThumbnailView>> imgViewArray;
    bool canTap() const { return canTap_; }
    void setCanTap(bool canTap);
    bool hiddenAddBtn() const { return hiddenAddBtn_; }
    void setHiddenAddBtn(bool hidden) { hiddenAddBtn_ = hidden; }
    const std::shared_ptr<hv::Button>& photoBtn() const { return photoBtn_; }

    void openMenu();
    void clickedButtonAtIndex(hv::ActionSheet& sheet, int buttonIndex) override;
    void takePhoto();
    void localPhoto();
    void localFile();
    void takeIDCard();

    void shakeAll();
    void shakeImageViewWithImgView(ThumbnailView& item);
    void shakeStop();
    void resume();
    // A touch at `pointInView` (in `view`'s coordinates): every thumbnail it misses stops.
    void touchesBeganAt(hv::Point pointInView);
    // Off the screen (another tab shows, the host is gone): the add menu closes.
    void didMoveToWindow() override;

private:
    void tellHasTapAct();
    bool canTap_ = false;
    bool hiddenAddBtn_ = false;
    std::shared_ptr<hv::Button> photoBtn_;
    std::shared_ptr<hv::ActionSheet> sheet_;
};
