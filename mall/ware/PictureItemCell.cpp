/*
 * Shows one picture of a strip in a fixed square, reusing the strip's cells where it can. loadData
 * runs on each reuse and replaces whatever picture the cell held before.
 */
#include "mall/ware/PictureItemCell.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"

PictureItemCell::PictureItemCell() : hv::CollectionViewCell(hv::Rect(0, 0, kSide, kSide)) {
    setReuseIdentifier(kIdentifier);
    imageView_ = std::make_shared<hv::ImageView>(hv::Rect(0, 0, kSide, kSide));
    // A picture a person reads as content: named by what it shows.
    imageView_->setAccessibilityIdentifier("stripPicture");
    contentView()->addSubview(imageView_);
}

std::shared_ptr<PictureItemCell> PictureItemCell::cellWithCollectionView(hv::CollectionView& strip, hv::IndexPath path) {
    // A cell of another type under this identifier also casts to null and is replaced by a new
    // one.
    auto cell = std::dynamic_pointer_cast<PictureItemCell>(strip.dequeueReusableCellWithReuseIdentifier(kIdentifier, path));
    return cell ? cell : std::make_shared<PictureItemCell>();
}

void PictureItemCell::loadData(const std::string& url) {
    auto placeholder = hv::Image::named("placeholder");
    // An empty address skips the loader, yet the placeholder still has to replace the reused
    // cell's old picture.
    if (url.empty()) imageView_->setImage(placeholder);
    else hv::ImageLoader::shared().setImageWithURL(imageView_, url, placeholder);
}
