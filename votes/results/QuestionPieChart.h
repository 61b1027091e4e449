#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "votes/records/PaperAnsReport.h"

class PieChartView;

// The result of one choice question: its numbered text, a pie of the options'
// shares and a legend row per option. Slices and legend rows both take the colour
// of their option's letter, so an option after a gap keeps its colour in the pie.
class QuestionPieChart : public hv::View {
public:
    static constexpr double kPieHeight = 200;

    QuestionPieChart();
    const char* kind() const override { return "QuestionPieChart"; }

    // The colour of option `index` (A is 0), the same for slice and legend.
    static hv::Color colorWithIndex(int index);
    // A report row's chart height in its result row.
    static double calCellHeightWithPaperAnsReport(const PaperAnsReport& row, long long questionCount);
    static double calHeightWithString(const std::string& text, const std::string& isAnsImg, bool isTitle);

    long long qusCount = 0;  // all questions of the paper, for the numbering
    void pieChartViewWithPaperAnsReport(const PaperAnsReport& row);

    // The option shares in percent, in option order (options with a text only).
    const std::vector<float>& slicesArray() const { return slicesArray_; }
    const std::shared_ptr<PieChartView>& pieChartView() const { return pieChartView_; }

private:
    void choose(const PaperAnsReport& row);
    void ansPartWithString(const std::string& text, hv::Color color);
    // Writes the letter on the legend row just added.
    void markSquare(const std::string& letter);

    std::vector<float> slicesArray_;
    std::shared_ptr<PieChartView> pieChartView_;
    double ansHeight_ = 0;
    hv::ViewPtr lastSquare_;
};
