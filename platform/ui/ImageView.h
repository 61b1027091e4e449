#pragma once
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace hv {

// Shows a picture. Animation images are kept and `isAnimating` reported; frames
// are not cycled (nothing here draws).
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(Rect frame);
    explicit ImageView(ImagePtr image);
    const char* kind() const override { return "ImageView"; }

    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr i) { image_ = std::move(i); }
    const ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ImagePtr i) { highlightedImage_ = std::move(i); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }
    // The picture on show: the highlighted one while highlighted, when set.
    const ImagePtr& displayedImage() const;

    const std::vector<ImagePtr>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<ImagePtr> images) { animationImages_ = std::move(images); }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double d) { animationDuration_ = d; }
    int animationRepeatCount() const { return repeatCount_; }
    void setAnimationRepeatCount(int n) { repeatCount_ = n; }
    void startAnimating() { animating_ = !animationImages_.empty(); }
    void stopAnimating() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    // The picture's turn about its centre, in radians (its transform's rotation).
    double rotation() const { return rotation_; }
    void setRotation(double radians) { rotation_ = radians; }

    // The picture's size in points.
    Size sizeThatFits(Size s) const override;

private:
    ImagePtr image_, highlightedImage_;
    bool highlighted_ = false;
    std::vector<ImagePtr> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    bool animating_ = false;
    double rotation_ = 0;
};

}  // namespace hv
