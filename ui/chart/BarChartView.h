#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

class ChartBar;

// Bars for values, one under each name: the value `maxValue` fills a whole bar, the
// others in proportion (none when `maxValue` is 0), each with its label after the
// bar when labels are given. A bar stands 4 points below its name's text, which
// the chart's host draws.
class BarChartView : public hv::View {
public:
    static constexpr double kBarHeight = 30;
    static constexpr double kBarWidth = 20;
    static constexpr double kNameSize = 12;

    explicit BarChartView(hv::Rect frame);
    static std::shared_ptr<BarChartView> initWithFrame(hv::Rect frame);
    const char* kind() const override { return "BarChartView"; }

    std::vector<long long> values;
    std::vector<std::string> names;
    std::vector<std::string> labels;  // empty: bars without labels
    double maxValue = 0;
    double chartMarginLeft = 0, chartMarginRight = 30;

    // Lays out one bar per value.
    void show();
    const std::vector<std::shared_ptr<ChartBar>>& bars() const { return bars_; }

private:
    std::vector<std::shared_ptr<ChartBar>> bars_;
};
