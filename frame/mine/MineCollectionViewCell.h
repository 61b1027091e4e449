#pragma once
#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/IndexPath.h"

namespace hv {
class CollectionView;
class ImageView;
class Label;
}  // namespace hv

// A tile of the Mine page's order and draw strips: a picture over a name. Made from
// the nib "MineCollectionViewCell" and reused under "mineCell".
class MineCollectionViewCell : public hv::CollectionViewCell {
public:
    static constexpr const char* kNibName = "MineCollectionViewCell";
    static constexpr const char* kReuseIdentifier = "mineCell";

    MineCollectionViewCell();
    // A dequeued "mineCell" tile for the item.
    static std::shared_ptr<MineCollectionViewCell> MineCollectionViewCellWithCollectionView(
        hv::CollectionView& collectionView, hv::IndexPath cellForItemAtIndexPath);

    const std::shared_ptr<hv::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<hv::Label>& nameLabel() const { return nameLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<hv::ImageView> imgView_;
    std::shared_ptr<hv::Label> nameLabel_;
};
