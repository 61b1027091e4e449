/*
 * Lays out life photos as a horizontal row of thumbnails and loads each picture asynchronously.
 * Setting a new list removes the old thumbnails and advances a counter, which each pending load
 * compares with its own copy before it touches the view.
 */
#include "matchmaking/member/MeetingLifeScrollView.h"

#include "platform/core/Guarded.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

MeetingLifeScrollView::MeetingLifeScrollView(hv::Rect frame) : hv::ScrollView(frame) {
    setShowsHorizontalScrollIndicator(false);
}

void MeetingLifeScrollView::setImgInfoArray(std::vector<ImgInfo> images) {
    imgInfoArray_ = std::move(images);
    // Works on a copy of the child list, since removing a view changes the list being walked.
    for (const auto& thumb : std::vector<hv::ViewPtr>(subviews())) thumb->removeFromSuperview();
    const std::uint64_t generation = ++generation_;
    std::size_t slot = 0;
    for (std::size_t index = 0; index < imgInfoArray_.size(); ++index) {
        if (imgInfoArray_[index].isCoverImg != "N") continue;
        // Slots count only the photos marked "N", while the tap reports the position in the full
        // list: for Y, N, N the thumbnails take slots 0 and 1 but report 1 and 2.
        auto thumb = std::make_shared<hv::ImageView>(hv::Rect(14 + 71.0 * slot++, 6, 57, 62));
        thumb->setAccessibilityLabel("生活照" + std::to_string(slot));
        thumb->setCornerRadius(4);
        thumb->setClipsToBounds(true);
        thumb->setUserInteractionEnabled(true);
        thumb->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
            hv::guarded(this, [this, index](hv::GestureRecognizer&) {
                if (onTap) onTap(index);
            })));
        // A thumbnail whose picture fails leaves its slot empty.
        hv::ImageLoader::shared().loadImage(imgInfoArray_[index].fullSmallImgUrl(),
                                            hv::guarded(this, [this, thumb, generation](hv::ImagePtr image) {
                                                // A picture from an earlier list is dropped here,
                                                // otherwise it would be laid over the new
                                                // thumbnails.
                                                if (!image || generation != generation_) return;
                                                thumb->setImage(image);
                                                addSubview(thumb);
                                            }));
    }
    // Three thumbnails start at 14, 85 and 156; the width becomes 227, which leaves 14 points
    // after the last one's end at 213.
    setContentSize({14 + 71.0 * slot, 0});
}
