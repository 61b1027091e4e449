/*
 * Turns the data source's answers into a drawing model plus labels in a scroll view. A reload
 * takes two passes: reloadChartData collects the values and widens the axis, then
 * reloadLineViewWithAnimate places dots, segments and labels, because no dot can be scaled before
 * the whole range is known. Entering a window triggers a reload by itself. The source and the
 * delegate are held weakly, and a chart whose source is gone reloads as empty. createView must
 * have run first, since the scroll view is used unchecked.
 */
#include "ui/chart/LineChartView.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMetrics.h"

using hv::Point;
using hv::Rect;

LineChartView::LineChartView(Rect frame) : hv::View(frame) {}

std::shared_ptr<LineChartView> LineChartView::initWithFrame(Rect frame) {
    auto chart = hv::View::make<LineChartView>(frame);
    chart->createView();
    return chart;
}

void LineChartView::createView() {
    scrollView_ = std::make_shared<hv::ScrollView>(Rect(0, 0, hv::Screen::mainSize().width, frame().height()));
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setBackgroundColor(hv::Color::white());
    addSubview(scrollView_);
    minValue = 0;
    maxValue = 0;
}

void LineChartView::setBackgroundColor(hv::Color c) { scrollView_->setBackgroundColor(c); }

void LineChartView::didMoveToWindow() {
    if (window()) drawRect();
}

void LineChartView::reloadDataWithAnimate(bool animate) {
    reloadChartData();
    reloadLineViewWithAnimate(animate);
}

void LineChartView::reloadChartData() {
    chartOfDataSource_.clear();
    auto source = dataSource();
    // A missing source counts as zero lines, which is also why the loop below can use the pointer
    // without a check.
    long lines = source ? source->numberOfLineChartInView(*this).value_or(0) : 0;
    std::size_t widest = 0;
    for (long i = 0; i < lines; ++i) {
        std::vector<double> values;
        long dots = source->numberOfDotInLineChartView(*this, i).value_or(0);
        for (long j = 0; j < dots; ++j) {
            auto v = source->valueOfDot(*this, j);
            // The values read so far are kept, and the line is still added, even when empty.
            if (!v) break;  // no values without the value question
            values.push_back(*v);
            // The bounds only widen from their present values: on a new chart the values 5 and 9
            // give an axis of 0 to 9.
            minValue = std::min(minValue, static_cast<float>(*v));
            maxValue = std::max(maxValue, static_cast<float>(*v));
        }
        widest = std::max(widest, values.size());
        chartOfDataSource_.push_back(std::move(values));
    }
    // The longest line decides the width: ten dots of radius 4 need 10 * (8 + 76) = 840 points.
    scrollView_->setContentSize({static_cast<double>(widest) * (2 * dotRadius + kDotSpacing), 0});
}

// The highest value sits 20 points from the top, the lowest one dot radius above the caption strip
// that starts at H - 40. With H = 200 and r = 4 the plot is 136 high, so on an axis of 0 to 10 the
// value 10 lands at y = 20, 5 at 88 and 0 at 156. Index 2 gives x = 42 + 2 * 84 = 210.
Point LineChartView::calculateDotAxis(double value, long index) const {
    double H = frame().height(), r = dotRadius;
    double plot = H - 40 - r - 20;
    double x = r + 38 + index * (2 * r + kDotSpacing);
    double range = static_cast<double>(maxValue) - minValue;
    // A range of zero width has no scale: such dots sit at the middle of the plot.
    double y = range > 0 ? 20 + plot - (value - minValue) * plot / range : 20 + plot / 2;
    return {x, y};
}

Point LineChartView::calculateTitleAxisIndex(long index) const {
    return {index * 76.0 + 38, frame().height() - 60};
}

void LineChartView::reloadLineViewWithAnimate(bool animate) {
    // Walks a copy, because each removal changes the scroll view's own list.
    for (auto sub : std::vector<hv::ViewPtr>(scrollView_->subviews())) sub->removeFromSuperview();
    drawnLines_.clear();
    auto source = dataSource();
    auto del = delegate();
    double H = frame().height();
    for (const auto& values : chartOfDataSource_) {
        DrawnLine line;
        line.radius = dotRadius;
        line.dotColor = dotColor.value_or(hv::Color::red());
        line.lineColor = lineColor.value_or(hv::Color{0, 0, 1, 1});
        line.lineWidth = lineWith;
        for (std::size_t k = 0; k < values.size(); ++k) {
            Point p = calculateDotAxis(values[k], static_cast<long>(k));
            line.dots.push_back(p);
            // The first dot has nothing to join, so n dots give n - 1 segments.
            if (k >= 1) line.segments.push_back({line.dots[k - 1], p});
            if (auto caption = source ? source->titleOfDot(*this, static_cast<long>(k)) : std::nullopt) {
                // Centred on the dot, 33 points to each side; dots are at least 76 apart, so
                // neighbouring captions do not touch.
                auto label = std::make_shared<hv::Label>(Rect(p.x - 33, H - 40, 66, 40));
                label->setFont(hv::Font::systemFontOfSize(12));
                label->setTextColor(titleColor.value_or(hv::Color::black()));
                label->setTextAlignment(hv::TextAlignment::Center);
                label->setNumberOfLines(0);
                label->setText(*caption);
                scrollView_->addSubview(label);
            }
            if (auto info = del ? del->infoOfDot(*this, static_cast<long>(k)) : std::nullopt) {
                hv::Font font = hv::Font::systemFontOfSize(10);
                double w = hv::TextMetrics::widthOfLine(*info, font);
                // The measured width centres the text on the dot: 30 points wide at x = 100 starts
                // at 85.
                auto label = std::make_shared<hv::Label>(Rect(p.x - w / 2, p.y - 20, w, 20));
                label->setFont(font);
                if (infoColor) label->setTextColor(*infoColor);
                label->setText(*info);
                scrollView_->addSubview(label);
            }
        }
        // Five dots trace for 2 seconds; without animation the duration stays 0.
        if (animate) line.animationDuration = kSecondsPerDot * static_cast<double>(values.size());
        drawnLines_.push_back(std::move(line));
    }
}

// Pairs each drawn line with the value list at the same index, so it belongs after a full reload,
// not between the two passes.
std::string LineChartView::describe() const {
    std::string out;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "axis %g to %g\n", static_cast<double>(minValue), static_cast<double>(maxValue));
    out += buffer;
    for (std::size_t i = 0; i < drawnLines_.size(); ++i) {
        const auto& line = drawnLines_[i];
        out += "line " + std::to_string(i + 1) + ":";
        for (std::size_t k = 0; k < line.dots.size(); ++k) {
            std::snprintf(buffer, sizeof buffer, " (%g, %g)", line.dots[k].x, line.dots[k].y);
            out += (k < chartOfDataSource_[i].size() ? std::string(buffer) : std::string());
        }
        out += " - " + std::to_string(line.segments.size()) + " segments\n";
    }
    return out;
}
