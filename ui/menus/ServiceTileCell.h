#pragma once
#include <memory>

#include "platform/ui/CollectionViewCell.h"

namespace hv {
class ImageView;
class Label;
}  // namespace hv

// A service tile: picture, caption and a round badge in the top-right corner. Made
// in code under the nib name "subMenuCollectionCell" (see registerNib).
class ServiceTileCell : public hv::CollectionViewCell {
public:
    static constexpr const char* kNibName = "subMenuCollectionCell";

    explicit ServiceTileCell(hv::Rect frame = {0, 0, 85, 76});
    // Registers the nib with the platform's nib registry.
    static void registerNib();

    std::shared_ptr<hv::ImageView> imgView;
    std::shared_ptr<hv::Label> nameLabel;
    std::shared_ptr<hv::Label> badgeLabel;

    void layoutSubviews() override;
};
