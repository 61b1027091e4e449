/*
 * Shows who wrote a comment, as a round portrait beside a name. setMessage fills in both and falls
 * back to a neutral picture when there is no portrait path or the load brings no image;
 * changeWithScale resizes portrait and font together.
 */
#include "news/comments/CommenterHeaderView.h"

#include "core/DownloadAddress.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

CommenterHeaderView::CommenterHeaderView(hv::Rect frame) : hv::View(frame) {
    imgView_ = std::make_shared<hv::ImageView>(hv::Rect(8, 0, imgViewWidth_, imgViewWidth_));
    imgView_->setClipsToBounds(true);
    // Half the side as radius turns the square into a circle: 20 for a side of 40. changeWithScale
    // has to renew it with the size.
    imgView_->setCornerRadius(imgViewWidth_ / 2);
    label_ = std::make_shared<hv::Label>();
    label_->setFrame(hv::Rect(56, 0, frame.width() - 64, imgViewWidth_));
    label_->setFont(hv::Font::systemFontOfSize(17));
    addSubview(imgView_);
    addSubview(label_);
}

void CommenterHeaderView::setMessage(std::shared_ptr<HtmlDocMessage> message) {
    message_ = std::move(message);
    // A null message is stored, but the name and picture already shown stay.
    if (!message_) return;
    label_->setText(message_->userNoName);
    auto placeholder = hv::Image::named("placeholder");
    if (message_->portraitPath.empty()) {
        imgView_->setImage(hv::Image::named(kNoPortrait));
        return;
    }
    hv::ImageLoader::shared().setImageWithURL(imgView_, DownloadAddress::of(message_->portraitPath), placeholder,
                                              hv::guarded(this, [this](hv::ImagePtr image) {
                                                  // A null image means the load gave nothing, so the
                                                  // neutral picture is set in its place.
                                                  if (!image) imgView_->setImage(hv::Image::named(kNoPortrait));
                                              }));
}

void CommenterHeaderView::changeWithScale(double scale) {
    // Computed from the base of 40, not from the current width, so repeated calls do not add up:
    // 1.5 gives 60 each time.
    imgViewWidth_ = 40 * scale;
    hv::Rect f = imgView_->frame();
    imgView_->setFrame(hv::Rect(f.x(), f.y(), imgViewWidth_, imgViewWidth_));
    imgView_->setCornerRadius(imgViewWidth_ / 2);
    label_->setFont(hv::Font::systemFontOfSize(17 * scale));
}
