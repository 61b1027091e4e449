#include "frame/mine/FavoriteCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

FavoriteCell::FavoriteCell(std::string reuseIdentifier)
    : hv::TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    titleLabel_ = std::make_shared<hv::Label>();
    titleLabel_->setFont(hv::Font::systemFontOfSize(15));
    subtitleLabel_ = std::make_shared<hv::Label>();
    subtitleLabel_->setFont(hv::Font::systemFontOfSize(13));
    subtitleLabel_->setTextColor(hv::Color::gray());
    noteLabel_ = std::make_shared<hv::Label>();
    noteLabel_->setFont(hv::Font::systemFontOfSize(12));
    noteLabel_->setTextColor(hv::Color::gray());
    pictureView_ = std::make_shared<hv::ImageView>();
    pictureView_->setHidden(true);
    contentView()->addSubview(pictureView_);
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(subtitleLabel_);
    contentView()->addSubview(noteLabel_);
}

void FavoriteCell::showPicture(const std::string& url) {
    if (url.empty()) {
        pictureView_->setHidden(true);
        pictureView_->setImage(nullptr);
        textLeading_ = kTextLeadingPlain;
    } else {
        pictureView_->setHidden(false);
        textLeading_ = kTextLeadingWithPicture;
        hv::ImageLoader::shared().setImageWithURL(pictureView_, url, hv::Image::named("placeholder"));
    }
    setNeedsLayout();
}

void FavoriteCell::prepareForReuse() {
    hv::TableViewCell::prepareForReuse();
    for (auto* label : {titleLabel_.get(), subtitleLabel_.get(), noteLabel_.get()}) label->setText({});
    showPicture({});
}

void FavoriteCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    hv::Rect bounds = contentView()->bounds();
    double height = bounds.size.height;
    pictureView_->setFrame(hv::Rect(10, (height - 60) / 2, 97, 60));
    double width = bounds.size.width - textLeading_ - 10;
    titleLabel_->setFrame(hv::Rect(textLeading_, 8, width, 22));
    subtitleLabel_->setFrame(hv::Rect(textLeading_, 32, width, 20));
    noteLabel_->setFrame(hv::Rect(textLeading_, height - 24, width, 18));
}
