#pragma once
#include <memory>
#include <string>

#include "platform/ui/CollectionViewCell.h"

namespace hv {
class CollectionView;
class ImageView;
struct IndexPath;
}  // namespace hv

// One picture of a strip: the image loader fills it, with the placeholder until the
// picture arrives and for an address that cannot be used.
class PictureItemCell : public hv::CollectionViewCell {
public:
    static constexpr const char* kIdentifier = "ImageCollectionCell";
    static constexpr double kSide = 50;

    PictureItemCell();
    // The reused item of the strip for `path`, else a new one.
    static std::shared_ptr<PictureItemCell> cellWithCollectionView(hv::CollectionView& strip, hv::IndexPath path);
    void loadData(const std::string& url);

    const std::shared_ptr<hv::ImageView>& imageView() const { return imageView_; }

private:
    std::shared_ptr<hv::ImageView> imageView_;
};
