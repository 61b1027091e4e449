#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"
#include "ui/bars/ProgressBarModel.h"

namespace hv {
class ImageView;
class Label;
}

// One stage of the step bar: a dot chosen by the stage's state over its name.
class ProgressPoint : public hv::View {
public:
    static constexpr double kWidth = 60, kHeight = 40;
    // The dot an unknown state leaves in place.
    static constexpr const char* kDefaultDot = "link_dotGrayS";

    explicit ProgressPoint(hv::Rect frame);

    std::shared_ptr<hv::ImageView> pointImgView() const { return pointImgView_.lock(); }
    std::shared_ptr<hv::Label> pointNameLabel() const { return pointNameLabel_.lock(); }
    const ProgressBarModel& progressModel() const { return progressModel_; }
    void setProgressModel(ProgressBarModel model);

    // The dot image for a state, or nothing for an unknown state.
    static const char* dotImageName(int pointState);

private:
    std::weak_ptr<hv::ImageView> pointImgView_;
    std::weak_ptr<hv::Label> pointNameLabel_;
    ProgressBarModel progressModel_;
};
