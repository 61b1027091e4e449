/*
 * Draws a choice question's result and, apart from that, computes how tall it will be. The static
 * height functions add up the same title, pie and legend without building views, so a table can
 * size a row before its chart exists. Drawing places the title and an empty pie, then `choose`
 * adds the legend and fills the pie. `ansHeight_` is the running y position, which each legend row
 * uses and then moves down.
 */
#include "votes/results/QuestionPieChart.h"

#include "platform/foundation/CheckedNumber.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "ui/chart/PieChartView.h"
#include "votes/records/PaperText.h"

namespace {
const hv::Color kSliceColors[] = {
    hv::Color::rgb(246, 155, 0),  hv::Color::rgb(129, 195, 29), hv::Color::rgb(62, 173, 219),
    hv::Color::rgb(229, 66, 115), hv::Color::rgb(255, 91, 71),  hv::Color::rgb(255, 192, 203),
    hv::Color::rgb(255, 255, 0),  hv::Color::rgb(255, 0, 0),    hv::Color::rgb(0, 255, 0),
    hv::Color::rgb(0, 0, 255),    hv::Color::rgb(176, 48, 96),  hv::Color::rgb(210, 105, 30),
    hv::Color::rgb(153, 51, 250), hv::Color::rgb(148, 141, 139)};

std::string letterOf(int index) { return std::string(1, char('A' + index)); }

// Item 3 of 12 gives a title starting "3/12"; without an item number nothing stands before the
// slash.
std::string titleOf(const PaperAnsReport& row, long long questionCount) {
    return (row.itemNo ? std::to_string(*row.itemNo) : std::string()) + "/" + std::to_string(questionCount) + "  " +
           row.questionDesc;
}

// What a legend row says: the letter for picture options, else the option's text.
std::string legendText(const PaperAnsReport& row, int index) {
    return row.isAnswerImg == "Y" ? letterOf(index) : row.option(index);
}
}  // namespace

QuestionPieChart::QuestionPieChart() : hv::View(hv::Rect()) {}

// Wraps an index into the 14 colours, so 14 takes the first again. Adding 14 lifts a negative
// remainder into range: -1 becomes 13.
hv::Color QuestionPieChart::colorWithIndex(int index) { return kSliceColors[((index % 14) + 14) % 14]; }

// The widths and font sizes here must match the labels built below (W - 16 at 15 points, W - 34 at
// 12), or the reserved heights no longer fit the texts.
double QuestionPieChart::calHeightWithString(const std::string& text, const std::string& isAnsImg, bool isTitle) {
    if (isAnsImg == "Y") return 0;
    const double W = PaperText::screenWidth();
    if (isTitle) return PaperText::height(text, W - 16, 15) + 30;
    return PaperText::height(text, W - 34, 12);
}

double QuestionPieChart::calCellHeightWithPaperAnsReport(const PaperAnsReport& row, long long questionCount) {
    // The 16 is the 8 points above the title and the 8 before the legend. Each legend row then
    // adds its text and 8 more, as `ansPartWithString` does.
    double height = calHeightWithString(titleOf(row, questionCount), "", true) + 16 + kPieHeight;
    for (int i = 0; i < PaperAnsReport::kOptions; ++i)
        if (!row.option(i).empty()) height += 8 + calHeightWithString(legendText(row, i), "N", false);
    return height + 8;
}

// Set `qusCount` before this call, since the title reads it. Views are added and none removed, so
// use a fresh chart for each row.
void QuestionPieChart::pieChartViewWithPaperAnsReport(const PaperAnsReport& row) {
    const double W = PaperText::screenWidth();
    std::string title = titleOf(row, qusCount);
    double h = calHeightWithString(title, "", true);
    auto label = std::make_shared<hv::Label>(hv::Rect(8, 8, W - 16, h));
    label->setFont(hv::Font::systemFontOfSize(15));
    label->setTextAlignment(hv::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setText(title);
    addSubview(label);
    pieChartView_ = std::make_shared<PieChartView>(hv::Rect(0, h + 8, W, kPieHeight));
    pieChartView_->center = {W / 2, 100};
    addSubview(pieChartView_);
    ansHeight_ = h + 8 + kPieHeight + 8;
    choose(row);
}

void QuestionPieChart::choose(const PaperAnsReport& row) {
    slicesArray_.clear();
    std::vector<int> letters;
    long long total = 0;
    for (int i = 0; i < PaperAnsReport::kOptions; ++i) {
        // An option without a text gets no legend row or slice, and its votes stay out of the
        // total.
        if (row.option(i).empty()) continue;
        ansPartWithString(legendText(row, i), colorWithIndex(i));
        letters.push_back(i);
        total = hv::saturatingAdd(total, row.count(i));
    }
    std::vector<PieChartView::Slice> slices;
    // Shares need the finished total, hence a second pass. With texts for A and C only and counts
    // 3 and 1, the shares are 75 and 25. A total of zero gives zero shares instead of a division
    // by zero.
    for (int letter : letters) {
        float share = total > 0 ? float(row.count(letter)) / float(total) * 100.0f : 0.0f;
        slicesArray_.push_back(share);
        slices.push_back({static_cast<long long>(share), colorWithIndex(letter), letterOf(letter)});
    }
    pieChartView_->setSlices(std::move(slices));
}

void QuestionPieChart::ansPartWithString(const std::string& text, hv::Color color) {
    const double W = PaperText::screenWidth();
    auto square = std::make_shared<hv::View>(hv::Rect(8, ansHeight_, 10, 10));
    square->setBackgroundColor(color);
    addSubview(square);
    double a = calHeightWithString(text, "N", false);
    auto label = std::make_shared<hv::Label>(hv::Rect(26, ansHeight_, W - 34, a));
    label->setFont(hv::Font::systemFontOfSize(12));
    label->setNumberOfLines(0);
    label->setText(text);
    addSubview(label);
    ansHeight_ += a + 8;
}
