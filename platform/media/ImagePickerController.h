#pragma once
#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/TableViewController.h"

namespace hv {

class ImagePickerController;

// What the picker hands back: the media type ("public.image" for a picture) and the picture.
struct ImagePickerMediaInfo {
    std::string mediaType;
    ImagePtr originalImage;
    ImagePtr editedImage;
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                    const ImagePickerMediaInfo& info) {}
    // Without an override the picker closes itself.
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

// The platform's single-picture picker over the camera or the photo library (the
// stand-in folders of PhotoLibrary). Camera: one "拍照" row takes the camera's
// picture. Library: one row per album picture; a tap picks it. The presenter closes
// the picker; "取消" reports a cancel.
class ImagePickerController : public TableViewController {
public:
    enum class SourceType { PhotoLibrary, Camera };
    static bool isSourceTypeAvailable(SourceType type);

    SourceType sourceType = SourceType::PhotoLibrary;
    bool allowsEditing = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate;

    void viewDidLoad() override;
    std::size_t numberOfRowsInSection(TableView&, std::size_t) override;
    TableViewCellPtr cellForRowAtIndexPath(TableView&, IndexPath path) override;
    void didSelectRowAtIndexPath(TableView&, IndexPath path) override;

private:
    std::vector<std::string> pictures_;
};

}  // namespace hv
