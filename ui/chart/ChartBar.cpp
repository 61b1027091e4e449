/*
 * Models a bar as two stroked lines, a clear track and a coloured bar on top, whose paths are
 * rebuilt from barProgress_ at each change of progress or width. initWithFrame creates both
 * layers, and the setters that redraw need them.
 */
#include "ui/chart/ChartBar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ShapeView.h"

ChartBar::ChartBar(hv::Rect frame) : hv::View(frame) {}

std::shared_ptr<ChartBar> ChartBar::initWithFrame(hv::Rect frame) {
    auto bar = hv::View::make<ChartBar>(frame);
    hv::Rect whole(0, 0, frame.width(), frame.height());
    bar->backgroundLayer_ = std::make_shared<hv::ShapeView>(whole);
    bar->backgroundLayer_->strokeColor = hv::Color::clear();
    bar->barLayer_ = std::make_shared<hv::ShapeView>(whole);
    bar->barLayer_->strokeColor = hv::Color::rgb(51, 181, 229);
    for (const auto& layer : {bar->backgroundLayer_, bar->barLayer_}) {
        layer->lineCap = hv::ShapeView::LineCap::Butt;
        layer->lineWidth = frame.width();
        bar->addSubview(layer);
    }
    bar->barWidth_ = frame.width();
    return bar;
}

void ChartBar::setBarProgress(double progress) {
    barProgress_ = progress;
    redraw();
}

void ChartBar::setBarWidth(double width) {
    barWidth_ = width;
    backgroundLayer_->lineWidth = width;
    barLayer_->lineWidth = width;
    redraw();
}

void ChartBar::redraw() {
    // The line runs 10 points below the middle: at a height of 30, y is 25.
    const double w = frame().width(), y = frame().height() / 2 + 10;
    using E = hv::PathElement;
    backgroundLayer_->path = {E{E::Kind::MoveTo, {0, y}}, E{E::Kind::LineTo, {w, y}}};
    barLayer_->path = {E{E::Kind::MoveTo, {0, y}}, E{E::Kind::LineTo, {w * barProgress_, y}}};
    barAnimation_ = {"strokeEnd", 0, 1, kGrowSeconds};
    ++drawCount_;
}

void ChartBar::setBarText(const std::string& text) {
    const double w = frame().width(), h = frame().height();
    // Labels are added, not replaced, and one already placed does not move when the progress
    // changes later.
    texts_.push_back({text, {w * (barProgress_ + 0.5) + 2, h}, fadeAnimation()});
}

double ChartBar::barLength() const { return frame().width() * barProgress_; }

std::vector<hv::ContentDescription::Line> ChartBar::describeContent() const {
    constexpr int kSteps = 20;
    // A progress of 0.33 gives 6.6, rounded to 7 marks and 13 blanks. The clamp keeps both counts
    // from going negative, which as size_t would become huge lengths.
    int filled = static_cast<int>(std::lround(std::clamp(barProgress_, 0.0, 1.0) * kSteps));
    std::string drawn = "[" + std::string(std::size_t(filled), '#') + std::string(std::size_t(kSteps - filled), ' ') + "]";
    Line line{Part{drawn}};
    for (const auto& text : texts_) line.push_back(Part{text.text});
    return {line};
}
