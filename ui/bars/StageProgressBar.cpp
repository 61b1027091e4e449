/*
 * Shows stages as points along a thin horizontal line and also describes them as one line of text.
 * Setting the stages replaces the old points, with pointX giving each one's left edge from its
 * index, the bar's width and the screen's width. The text is built from the stored stages, not
 * from the views.
 */
#include "ui/bars/StageProgressBar.h"

#include "platform/ui/Screen.h"
#include "ui/bars/ProgressPoint.h"

namespace {
constexpr double kPointWidth = ProgressPoint::kWidth;
}

StageProgressBar::StageProgressBar(hv::Rect frame) : hv::View(frame) {
    auto line = std::make_shared<hv::View>(hv::Rect(0, 15, frame.width(), 1));
    line->setBackgroundColor(hv::Color::lightGray());
    addSubview(line);
    lineView_ = line;
}

double StageProgressBar::pointX(std::size_t i, std::size_t n, double barWidth, double screenWidth) {
    double index = static_cast<double>(i);
    // One stage has no gaps: it stands in the middle of the bar.
    if (n <= 1) return (barWidth - kPointWidth) * 0.5;
    // The phone widths keep their tuned offsets; any other width spreads the points
    // from edge to edge of the bar.
    double f = -60, c = 0;
    if (screenWidth == 375) f = -10, c = -25;
    else if (screenWidth == 414) f = 40, c = -50;
    double gaps = static_cast<double>(n - 1);
    // The step g + 60 comes to (barWidth + f) / gaps. A 320-wide bar with four points and the
    // default offsets steps by 260 / 3, about 86.7, so the points start at 0, 86.7, 173.3 and 260
    // and the last ends at 320. On a 375 screen with a bar as wide, they run from -25 to 340,
    // which puts the outer dots' centres at 5 and 370.
    double g = (barWidth + f - kPointWidth * gaps) / gaps;
    return (g + kPointWidth) * index + c;
}

void StageProgressBar::setProgressArray(std::vector<ProgressBarModel> stages) {
    progressArray_ = std::move(stages);
    for (auto& p : points_) p->removeFromSuperview();
    points_.clear();
    auto line = lineView();
    // The line ends at 16, so points start at 6 and their 16-high dots, spanning 6 to 22, cross
    // it.
    double y = line ? line->frame().maxY() - 10 : 0;
    double s = hv::Screen::mainSize().width;
    for (std::size_t i = 0; i < progressArray_.size(); ++i) {
        auto point = std::make_shared<ProgressPoint>(
            hv::Rect(pointX(i, progressArray_.size(), frame().width(), s), y, kPointWidth, ProgressPoint::kHeight));
        point->setProgressModel(progressArray_[i]);
        addSubview(point);
        points_.push_back(point);
    }
}

std::vector<hv::ContentDescription::Line> StageProgressBar::describeContent() const {
    std::string text;
    for (const auto& stage : progressArray_) {
        std::string shown = stage.pointName;
        switch (stage.pointState) {
            case ProgressBarModel::kPassed: shown += " ✓"; break;
            case ProgressBarModel::kCurrent: shown += " (進行中)"; break;
            case ProgressBarModel::kRejected: shown += " ✗"; break;
            // Pending and unknown states read as the bare name.
            default: break;
        }
        text += (text.empty() ? "" : " → ") + shown;
    }
    if (text.empty()) return {};
    return {{{text}}};
}
