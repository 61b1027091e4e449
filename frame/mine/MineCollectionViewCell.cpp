#include "frame/mine/MineCollectionViewCell.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

MineCollectionViewCell::MineCollectionViewCell() : hv::CollectionViewCell(hv::Rect(0, 0, 60, 60)) {
    imgView_ = std::make_shared<hv::ImageView>();
    nameLabel_ = std::make_shared<hv::Label>();
    nameLabel_->setFont(hv::Font::systemFontOfSize(12));
    nameLabel_->setTextAlignment(hv::TextAlignment::Center);
    contentView()->addSubview(imgView_);
    contentView()->addSubview(nameLabel_);
}

std::shared_ptr<MineCollectionViewCell> MineCollectionViewCell::MineCollectionViewCellWithCollectionView(
    hv::CollectionView& collectionView, hv::IndexPath cellForItemAtIndexPath) {
    return std::dynamic_pointer_cast<MineCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kReuseIdentifier, cellForItemAtIndexPath));
}

void MineCollectionViewCell::layoutSubviews() {
    hv::CollectionViewCell::layoutSubviews();
    hv::Rect b = contentView()->bounds();
    imgView_->setFrame(hv::Rect((b.width() - 32) / 2, 4, 32, 32));
    nameLabel_->setFrame(hv::Rect(0, 40, b.width(), 18));
}
