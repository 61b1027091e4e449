/*
 * Turns one vote item into a bar chart with a single value. `barChartViewWithFrame` calls
 * `numArray`, which returns the count and refills the name and share lists that the chart takes
 * next.
 */
#include "votes/results/VoteBarChart.h"

#include <cstdio>

#include "ui/chart/BarChartView.h"
#include "votes/records/PaperText.h"

VoteBarChart::VoteBarChart(PaperAnsReport row, long long maxNum, long long totalNum)
    : hv::View(hv::Rect()), row_(std::move(row)), maxNum_(maxNum), totalNum_(totalNum) {}

std::vector<long long> VoteBarChart::numArray() {
    nameArray_.clear();
    percentArray_.clear();
    if (row_.questionDesc.empty()) return {};
    long long count = row_.ansACount.value_or(0);
    nameArray_.push_back(row_.questionDesc);
    // Without votes there is no share, and the label loop below then adds no label. With 3 votes
    // of 8 the share reads "37.5%".
    if (totalNum_ > 0) {
        char share[32];
        std::snprintf(share, sizeof share, "%.1f%%", static_cast<double>(count) / static_cast<double>(totalNum_) * 100);
        percentArray_.push_back(share);
    }
    return {count};
}

double VoteBarChart::calCellHeightWithPaeprAnsRe(const PaperAnsReport& row) {
    if (row.questionDesc.empty()) return 20;
    double h = PaperText::height(row.questionDesc, PaperText::screenWidth() - 80, 12);
    // Up to 15 points of text give the fixed 55, which is 15 + 40; a text of 30 gives 70.
    return h > 15 ? h + 40 : 55;
}

void VoteBarChart::barChartViewWithFrame(hv::Rect frame) {
    setFrame(frame);
    if (chart_) chart_->removeFromSuperview();
    chart_ = BarChartView::initWithFrame(hv::Rect(0, 0, frame.width(), frame.height()));
    // Must run before the names and shares are read, because it fills both.
    chart_->values = numArray();
    chart_->names = nameArray_;
    for (std::size_t i = 0; i < chart_->values.size() && i < percentArray_.size(); ++i)
        chart_->labels.push_back(std::to_string(chart_->values[i]) + "票 " + percentArray_[i]);
    // The most votes of the whole paper, not this item's own, so that bars in different rows share
    // one scale.
    chart_->maxValue = static_cast<double>(maxNum_);
    addSubview(chart_);
    chart_->show();
}
