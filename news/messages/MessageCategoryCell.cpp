#include "news/messages/MessageCategoryCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

MessageCategoryCell::MessageCategoryCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    imgView_ = std::make_shared<hv::ImageView>();
    txtLabel_ = std::make_shared<hv::Label>();
    txtLabel_->setFont(hv::Font::systemFontOfSize(16));
    msgCountLabel_ = std::make_shared<hv::Label>();
    msgCountLabel_->setFont(hv::Font::systemFontOfSize(11));
    msgCountLabel_->setTextColor(hv::Color::white());
    msgCountLabel_->setTextAlignment(hv::TextAlignment::Center);
    contentView()->addSubview(imgView_);
    contentView()->addSubview(txtLabel_);
    contentView()->addSubview(msgCountLabel_);
}

void MessageCategoryCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    const hv::Rect b = contentView()->bounds();
    imgView_->setFrame(hv::Rect(15, (b.height() - 35) / 2, 35, 35));
    txtLabel_->setFrame(hv::Rect(62, (b.height() - 21) / 2, b.width() - 120, 21));
    msgCountLabel_->setFrame(hv::Rect(b.width() - 40, (b.height() - 22) / 2, 22, 22));
}
