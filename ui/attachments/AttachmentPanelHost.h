#pragma once
#include <memory>

#include "ui/attachments/AttachmentPanel.h"
#include "ui/attachments/IDCardCaptureDelegate.h"

// What a screen that hosts an attachment panel adopts: the strip makes it the delegate
// of every thumbnail and picker, and it hands each report on to its panel unchanged
// (delete mode goes to the strip). A host names its panel and pushes the browser.
class AttachmentPanelHost : public AttachmentPanelDelegate,
                         public PhotoScrollViewDelegate,
                         public ThumbnailViewDelegate,
                         public hv::ImagePickerControllerDelegate,
                         public hv::AssetsPickerControllerDelegate,
                         public FilesTableViewControllerDelegate,
                         public IDCardCaptureDelegate {
public:
    virtual std::shared_ptr<AttachmentPanel> hostedAttachmentPanel() const = 0;

    void assetPickerControllerDidFinishPickingAssets(hv::AssetsPickerController& picker,
                                                     const std::vector<hv::Asset>& assets) override {
        if (auto p = hostedAttachmentPanel()) p->assetPickerController(picker, assets);
    }
    void imagePickerControllerDidFinishPickingMediaWithInfo(hv::ImagePickerController& picker,
                                                            const hv::ImagePickerMediaInfo& info) override {
        if (auto p = hostedAttachmentPanel()) p->imagePickerController(picker, info);
    }
    void assetFilesPickerControllerDidFinishPickingAssets(FilesTableViewController& picker,
                                                          const std::vector<PickedFile>& files) override {
        if (auto p = hostedAttachmentPanel()) p->assetFilesPickerController(picker, files);
    }
    void assetIDCardPickerControllerDidFinishPickingImage(hv::ViewController& capture,
                                                         const hv::ImagePtr& image) override {
        if (auto p = hostedAttachmentPanel()) p->assetIDCardPickerController(capture, image);
    }
    void imgViewItemDidSelectDeleteButtonAtIndex(ThumbnailView& item, int index) override {
        if (auto p = hostedAttachmentPanel()) p->imgViewItemDidSelectDeleteButtonAtIndex(item, index);
    }
    void imgViewItemLargeImgAtIndex(ThumbnailView& item, int index) override {
        if (auto p = hostedAttachmentPanel()) p->imgViewItemLargeImgAtIndex(item, index);
    }
    void shakeAll() override {
        if (auto p = hostedAttachmentPanel(); p && p->scrollV) p->scrollV->shakeAll();
    }
};
