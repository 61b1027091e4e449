#pragma once
#include <memory>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
class ImageView;
}  // namespace hv

class ThumbnailView;

// What a thumbnail reports to its owner; every operation optional.
class ThumbnailViewDelegate {
public:
    virtual ~ThumbnailViewDelegate() = default;
    virtual void imgViewItemDidSelectDeleteButtonAtIndex(ThumbnailView& item, int index) {}
    virtual void imgViewItemLargeImgAtIndex(ThumbnailView& item, int index) {}
    virtual void shakeAll() {}
    virtual void resumeImgView() {}
};

// One attachment thumbnail: the picture scaled and rounded, with a delete badge at its
// top right corner shown only in delete mode. A tap asks to enlarge, a press of 1 s
// asks for delete mode (while `canTap`), the badge asks to delete.
class ThumbnailView : public hv::View {
public:
    explicit ThumbnailView(hv::Rect frame);
    const char* kind() const override { return "ThumbnailView"; }

    std::weak_ptr<ThumbnailViewDelegate> Delegate;
    // The thumbnail's place in its row, as the badge and a tap report it when tapped.
    int index = 0;

    // Builds the content once from the picture.
    void setImg(const hv::ImagePtr& img);
    bool canTap() const { return canTap_; }
    void setCanTap(bool canTap);
    void deleteShow();
    void deleteHidden();
    // Layer speed back to 1.
    void resume() { speed = 1.0; }

    // The wobble: the animation keys on the layer and its speed.
    bool hasRotation = false;
    double speed = 1.0;

    const std::shared_ptr<hv::Button>& deleteBtn() const { return deleteBtn_; }
    const std::shared_ptr<hv::ImageView>& imageView() const { return imageView_; }

    // The reports the gestures and the badge make.
    void deleteImgView();
    void largeImg();
    void longPress();

    // Where a picture of `source` size is drawn in a box of `target` size: aspect fill,
    // centred, the overflow cut equally at both ends.
    static hv::Rect imageByScalingToSize(hv::Size target, hv::Size source);

private:
    bool canTap_ = false;
    std::shared_ptr<hv::Button> deleteBtn_;
    std::shared_ptr<hv::ImageView> imageView_;
};
