/*
 * Builds one ChartBar child per entry of the public values list when show is called; changing the
 * lists or margins alone redraws nothing.
 */
#include "ui/chart/BarChartView.h"

#include <algorithm>

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "ui/chart/ChartBar.h"

BarChartView::BarChartView(hv::Rect frame) : hv::View(frame) {}

std::shared_ptr<BarChartView> BarChartView::initWithFrame(hv::Rect frame) { return hv::View::make<BarChartView>(frame); }

void BarChartView::show() {
    // Without this a second show would stack new bars on the old ones.
    for (const auto& bar : bars_) bar->removeFromSuperview();
    bars_.clear();
    const double W = hv::Screen::mainSize().width;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string& name = i < names.size() ? names[i] : std::string();
        double h = hv::TextMetrics::sizeOfText(name, hv::Font::systemFontOfSize(kNameSize), W - 16).height;
        auto bar = ChartBar::initWithFrame(hv::Rect(chartMarginLeft, std::max(h, 15.0) + 4,
                                                    frame().width() - chartMarginLeft - chartMarginRight, kBarHeight));
        // A value of 30 with maxValue 120 fills 0.25 of the bar; the zero check avoids a division
        // by zero.
        bar->setBarProgress(maxValue == 0 ? 0 : static_cast<double>(values[i]) / maxValue);
        bar->setBarWidth(kBarWidth);
        // Must follow setBarProgress, because the label's position is computed from the progress
        // at this moment.
        if (i < labels.size()) bar->setBarText(labels[i]);
        addSubview(bar);
        bars_.push_back(bar);
    }
}
