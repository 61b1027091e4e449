/*
 * Shows one centred line of text that fills the whole grid cell.
 */
#include "mall/draw/DrawNumberCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

DrawNumberCell::DrawNumberCell() {
    numLabel_ = std::make_shared<hv::Label>();
    numLabel_->setFont(hv::Font::systemFontOfSize(13));
    numLabel_->setTextAlignment(hv::TextAlignment::Center);
    contentView()->addSubview(numLabel_);
}

void DrawNumberCell::layoutSubviews() {
    hv::CollectionViewCell::layoutSubviews();
    // The label is created without a frame and takes the cell's size here.
    numLabel_->setFrame(bounds());
}
