/*
 * Offers a table from which one picture is taken: a single fixed row for the camera, or one row
 * for each album file listed when the view loads. The source type has to be set before then, since
 * the rows index the list built at that point. A pick and a cancel both go to the weakly held
 * delegate. A pick leaves the picker open, while a cancel closes it by default or when the
 * delegate is gone.
 */
#include "platform/media/ImagePickerController.h"

#include <filesystem>

#include "platform/media/PhotoLibrary.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace hv {

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    return type == SourceType::PhotoLibrary || PhotoLibrary::isCameraAvailable();
}

void ImagePickerController::viewDidLoad() {
    setTitle(sourceType == SourceType::Camera ? "相機" : "照片");
    pictures_ = sourceType == SourceType::Camera ? std::vector<std::string>{} : PhotoLibrary::albumPictures();
    // Held weakly because the handler sits in a button of this picker's own bar, where a strong
    // pointer could keep the picker alive.
    std::weak_ptr<ViewController> weak = weak_from_this();
    navigationItem().setRightBarButtonItem(BarButtonItem::withTitle("取消", BarButtonItem::Style::Plain, [weak](BarButtonItem&) {
        auto self = std::static_pointer_cast<ImagePickerController>(weak.lock());
        if (!self) return;
        if (auto d = self->delegate.lock()) d->imagePickerControllerDidCancel(*self);
        else self->dismissViewControllerAnimated(true);
    }));
    tableView()->reloadData();
}

std::size_t ImagePickerController::numberOfRowsInSection(TableView&, std::size_t) {
    return sourceType == SourceType::Camera ? 1 : pictures_.size();
}

TableViewCellPtr ImagePickerController::cellForRowAtIndexPath(TableView&, IndexPath path) {
    auto cell = std::make_shared<TableViewCell>();
    if (sourceType == SourceType::Camera) {
        cell->textLabel()->setText("拍照");
    } else {
        cell->textLabel()->setText(std::filesystem::path(pictures_[path.row]).filename().string());
        cell->imageView()->setImage(Image::fromFile(pictures_[path.row]));
    }
    return cell;
}

void ImagePickerController::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    ImagePtr picture = sourceType == SourceType::Camera ? PhotoLibrary::takePicture()
                                                        : Image::fromFile(pictures_[path.row]);
    // Without a picture the delegate hears nothing and the picker stays open for another tap.
    if (!picture) return;
    // There is no editing step: with allowsEditing the edited image is the original itself,
    // otherwise null.
    ImagePickerMediaInfo info{"public.image", picture, allowsEditing ? picture : nullptr};
    if (auto d = delegate.lock()) d->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
}

}  // namespace hv
