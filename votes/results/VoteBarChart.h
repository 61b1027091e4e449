#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "votes/records/PaperAnsReport.h"

class BarChartView;

// The bar of one vote item: its votes against the most any item got, labelled with
// its votes and its share of all votes ("3票 37.5%"). A row without an item text
// draws nothing.
class VoteBarChart : public hv::View {
public:
    VoteBarChart(PaperAnsReport row, long long maxNum, long long totalNum);
    const char* kind() const override { return "VoteBarChart"; }

    // The counts, filling the names and shares on the way.
    std::vector<long long> numArray();
    const std::vector<std::string>& nameArray() const { return nameArray_; }
    const std::vector<std::string>& percentArray() const { return percentArray_; }
    // The chart's height for a row.
    static double calCellHeightWithPaeprAnsRe(const PaperAnsReport& row);
    // Builds the chart in `frame` (in this view) and shows it.
    void barChartViewWithFrame(hv::Rect frame);
    const std::shared_ptr<BarChartView>& chart() const { return chart_; }

private:
    PaperAnsReport row_;
    long long maxNum_, totalNum_;
    std::vector<std::string> nameArray_, percentArray_;
    std::shared_ptr<BarChartView> chart_;
};
