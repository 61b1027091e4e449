#pragma once
#include <memory>
#include <vector>

#include "core/records/HtmlDoc.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
class ImageView;
class Label;
}  // namespace hv

class UnionTickerDelegate;

// The union column's one-line ticker on the home page: logo, caption and one
// announcement title at a time, rolled upward every 1.5 s. Two buttons take turns
// for any number of titles; each button's tag is the index of the title it shows.
class UnionTickerView : public hv::View {
public:
    static constexpr double kRollInterval = 1.5;
    static constexpr double kRollDuration = 0.25;
    static constexpr double kHeight = 44;

    explicit UnionTickerView(hv::Rect frame);
    // Builds the subviews; call once after making the view with make_shared.
    static std::shared_ptr<UnionTickerView> create(hv::Rect frame);

    void setDelegate(std::weak_ptr<UnionTickerDelegate> d) { delegate_ = std::move(d); }
    void setGhscArray(std::vector<HtmlDoc> list);
    const std::vector<HtmlDoc>& ghscArray() const { return ghscArray_; }
    long long currentIndex() const { return currentIndex_; }

    void btnClicked(const hv::Button& button);
    void animationBtn();
    void setMyFrame();
    void layoutSubviews() override { setMyFrame(); }

    const std::shared_ptr<hv::Button>& btn1() const { return btn1_; }
    const std::shared_ptr<hv::Button>& btn2() const { return btn2_; }
    // The button whose title shows in the bar now.
    std::shared_ptr<hv::Button> visibleButton() const;
    bool isRolling() const { return timer_.isValid(); }

private:
    void build();
    std::vector<HtmlDoc> ghscArray_;
    std::weak_ptr<UnionTickerDelegate> delegate_;
    long long currentIndex_ = 0;
    hv::ScopedTimer timer_;
    std::shared_ptr<hv::ImageView> iconImageView_;
    std::shared_ptr<hv::Label> titleLabel_;
    std::shared_ptr<hv::Button> btn1_, btn2_;
    std::shared_ptr<hv::View> viewLine_, viewTopLine_;
};
