#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace hv {
class ScrollView;
}

class LineChartView;

// Where the chart's data comes from. nullopt stands for "does not answer": that part
// of the chart is skipped.
class LineChartViewDataSource {
public:
    virtual ~LineChartViewDataSource() = default;
    virtual std::optional<long> numberOfLineChartInView(LineChartView& chart) = 0;
    virtual std::optional<long> numberOfDotInLineChartView(LineChartView& chart, long line) = 0;
    // The line is not passed: every line reads the same values by dot index.
    virtual std::optional<double> valueOfDot(LineChartView& chart, long dot) = 0;
    virtual std::optional<std::string> titleOfDot(LineChartView& chart, long dot) = 0;
};

class LineChartViewDelegate {
public:
    virtual ~LineChartViewDelegate() = default;
    // The small text above a dot; nullopt when the delegate does not answer.
    virtual std::optional<std::string> infoOfDot(LineChartView& chart, long dot) = 0;
};

// Lines of values as dots joined by straight segments, a caption under each dot and
// an optional text above it, in a horizontally scrolling area. The platform draws
// no pixels here, so the chart keeps what it draws as a drawing model: per line its
// dots (centre and radius) and segments with their colours and the trace animation;
// captions and texts are real labels in the scrolling area.
class LineChartView : public hv::View {
public:
    static constexpr double kDotSpacing = 76;       // plus twice the dot radius
    static constexpr double kSecondsPerDot = 0.4;   // the trace animation's length per dot

    struct Segment {
        hv::Point from, to;
    };
    // One line as drawn: its dot layer over its line layer.
    struct DrawnLine {
        std::vector<hv::Point> dots;  // centres, each a full circle of `dotRadius`
        std::vector<Segment> segments;
        hv::Color dotColor, lineColor;
        double lineWidth = 0;
        double radius = 0;
        // The "strokeEnd" trace from 0 to 1 under the key "animation"; 0 without animation.
        double animationDuration = 0;
    };

    explicit LineChartView(hv::Rect frame);
    static std::shared_ptr<LineChartView> initWithFrame(hv::Rect frame);
    const char* kind() const override { return "LineChartView"; }

    std::shared_ptr<LineChartViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<LineChartViewDataSource> d) { dataSource_ = std::move(d); }
    std::shared_ptr<LineChartViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LineChartViewDelegate> d) { delegate_ = std::move(d); }

    float minValue = 0, maxValue = 0;
    float dotRadius = 0;
    float lineWith = 0;
    std::optional<hv::Color> dotColor, lineColor, titleColor, infoColor;
    // Given to the scrolling area, not to the chart itself.
    void setBackgroundColor(hv::Color c);

    void reloadData() { reloadDataWithAnimate(true); }
    void reloadDataWithAnimate(bool animate);
    // What the platform's draw pass does: reload with animation.
    void drawRect() { reloadDataWithAnimate(true); }
    void reloadChartData();
    void reloadLineViewWithAnimate(bool animate);
    hv::Point calculateDotAxis(double value, long index) const;
    hv::Point calculateTitleAxisIndex(long index) const;

    const std::shared_ptr<hv::ScrollView>& scrollView() const { return scrollView_; }
    const std::vector<std::vector<double>>& chartOfDataSource() const { return chartOfDataSource_; }
    const std::vector<DrawnLine>& drawnLines() const { return drawnLines_; }
    // The drawing model in words, one line of the chart per text line.
    std::string describe() const;

    void didMoveToWindow() override;

private:
    void createView();

    std::weak_ptr<LineChartViewDataSource> dataSource_;
    std::weak_ptr<LineChartViewDelegate> delegate_;
    std::shared_ptr<hv::ScrollView> scrollView_;
    std::vector<std::vector<double>> chartOfDataSource_;
    std::vector<DrawnLine> drawnLines_;
};
