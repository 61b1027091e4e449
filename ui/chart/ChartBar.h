#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ContentDescription.h"
#include "platform/ui/View.h"

namespace hv {
class ShapeView;
}

// One horizontal bar of a bar chart: an invisible track across the view and the bar
// over it, filled to `barProgress` of the width, with a label just after the bar's
// end. The platform draws the two strokes; the animations are kept in the drawing
// model, as the line chart keeps its trace: the bar's stroke end grows from 0 to 1
// each time it is drawn, and the label fades in.
class ChartBar : public hv::View, public hv::ContentDescription {
public:
    static constexpr double kGrowSeconds = 1.0;  // the stroke end's ease-in-ease-out growth
    static constexpr double kFadeSeconds = 2.0;  // the label's opacity from 0 to 1
    static constexpr double kTextSize = 11;

    // An animation of a layer's key from one value to another.
    struct Animation {
        std::string keyPath;
        double from = 0, to = 0, duration = 0;
        bool operator==(const Animation&) const = default;
    };
    // The label as drawn: its text and where it starts.
    struct BarText {
        std::string text;
        hv::Point position;
        Animation fade;
    };

    explicit ChartBar(hv::Rect frame);
    static std::shared_ptr<ChartBar> initWithFrame(hv::Rect frame);
    const char* kind() const override { return "ChartBar"; }

    double barProgress() const { return barProgress_; }
    void setBarProgress(double progress);
    double barWidth() const { return barWidth_; }
    void setBarWidth(double width);
    void setBarText(const std::string& text);
    static Animation fadeAnimation() { return {"opacity", 0, 1, kFadeSeconds}; }

    const std::shared_ptr<hv::ShapeView>& backgroundLayer() const { return backgroundLayer_; }
    const std::shared_ptr<hv::ShapeView>& barLayer() const { return barLayer_; }
    // The last growth of the bar (drawn again by each progress or width change).
    const Animation& barAnimation() const { return barAnimation_; }
    int drawCount() const { return drawCount_; }
    const std::vector<BarText>& texts() const { return texts_; }
    // The length of the drawn bar in points.
    double barLength() const;

    // "[#######             ] 3票 37.5%": the bar in twenty steps and its label.
    std::vector<Line> describeContent() const override;
    bool activatePart(std::size_t) override { return false; }

private:
    void redraw();

    double barProgress_ = 0;
    double barWidth_ = 0;
    std::shared_ptr<hv::ShapeView> backgroundLayer_, barLayer_;
    Animation barAnimation_;
    int drawCount_ = 0;
    std::vector<BarText> texts_;
};
