#pragma once
#include <memory>
#include <vector>

#include "platform/ui/ContentDescription.h"
#include "platform/ui/View.h"
#include "ui/bars/ProgressBarModel.h"

class ProgressPoint;

// The stages of an application as dots on a horizontal line, each named under its dot.
// It reads as its stages in order, each with what its dot says (passed, under way,
// turned down).
class StageProgressBar : public hv::View, public hv::ContentDescription {
public:
    explicit StageProgressBar(hv::Rect frame);

    std::shared_ptr<hv::View> lineView() const { return lineView_.lock(); }
    const std::vector<ProgressBarModel>& progressArray() const { return progressArray_; }
    // Stores the stages and places one point per stage; hosts set it once.
    void setProgressArray(std::vector<ProgressBarModel> stages);
    const std::vector<std::shared_ptr<ProgressPoint>>& points() const { return points_; }

    // The x of point i of n in a bar of width `barWidth` on a screen `screenWidth` wide.
    static double pointX(std::size_t i, std::size_t n, double barWidth, double screenWidth);

    // hv::ContentDescription
    std::vector<Line> describeContent() const override;
    bool activatePart(std::size_t) override { return false; }

private:
    std::weak_ptr<hv::View> lineView_;
    std::vector<ProgressBarModel> progressArray_;
    std::vector<std::shared_ptr<ProgressPoint>> points_;
};
