/*
 * Checks how a line chart turns its data source's answers into dots, segments, labels and axis
 * limits. The fixture builds charts 375 wide and 240 high over one shared data object that acts as
 * both data source and delegate, so a test can change the data or the axis after construction and
 * reload. Results are read back from the drawn lines and from the labels in the scroll view, and a
 * test that inspects drawn lines reloads first.
 */
#include <cmath>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/chart/LineChartView.h"

namespace {

// Lines of the given lengths; every line reads the values by dot index.
struct Data : LineChartViewDataSource, LineChartViewDelegate {
    // One entry per line. No length may exceed the size of values, because valueOfDot indexes
    // without a bounds check.
    std::vector<long> lengths;
    std::vector<double> values;
    bool answersCaptions = true;
    std::optional<long> numberOfLineChartInView(LineChartView&) override { return static_cast<long>(lengths.size()); }
    std::optional<long> numberOfDotInLineChartView(LineChartView&, long line) override { return lengths[line]; }
    std::optional<double> valueOfDot(LineChartView&, long dot) override { return values[dot]; }
    std::optional<std::string> titleOfDot(LineChartView&, long dot) override {
        if (!answersCaptions) return std::nullopt;
        return std::to_string(dot + 1) + "月";
    }
    std::optional<std::string> infoOfDot(LineChartView&, long dot) override {
        return std::to_string(static_cast<int>(values[dot]));
    }
};

class LineChartViewTest : public hv::test::AppFixture {
protected:
    static constexpr double H = 240;
    // The axis starts at 20 to 100, so values inside that range leave its ends alone and dot
    // positions can be worked out by hand.
    std::shared_ptr<LineChartView> chart(std::vector<long> lengths, std::vector<double> values) {
        data->lengths = std::move(lengths);
        data->values = std::move(values);
        auto c = LineChartView::initWithFrame(hv::Rect(0, 0, 375, H));
        c->minValue = 20;
        c->maxValue = 100;
        c->dotRadius = 4;
        c->lineWith = 4;
        c->setDataSource(data);
        c->setDelegate(data);
        return c;
    }
    // Keeps subview order and skips views that are not labels, so comparing the result also checks
    // the order in which texts were added.
    std::vector<std::string> labels(const LineChartView& c) {
        std::vector<std::string> out;
        for (auto& v : c.scrollView()->subviews())
            if (auto l = std::dynamic_pointer_cast<hv::Label>(v)) out.push_back(l->text());
        return out;
    }
    std::shared_ptr<Data> data = std::make_shared<Data>();
};

TEST_F(LineChartViewTest, DotsAreSpacedByIndexAndScaledBetweenTheAxisEnds) {
    auto c = chart({3, 2}, {100, 20, 60});
    c->reloadData();
    const auto& lines = c->drawnLines();
    ASSERT_EQ(lines.size(), 2u);
    // Across, a dot takes 2 * 4 + 76 = 84, so three dots need 252. Down, 240 - 64 leaves a plot of
    // 176 that starts at y 20.
    double s = 2 * 4 + 76, plot = H - 40 - 4 - 20;
    EXPECT_EQ(c->scrollView()->contentSize(), (hv::Size{3 * s, 0}));
    // 100 is the axis top, at y 20; 20 is its bottom, at 196; 60 lies halfway, at 108.
    EXPECT_EQ(lines[0].dots[0], (hv::Point{4 + 38, 20}));
    EXPECT_EQ(lines[0].dots[1], (hv::Point{4 + 38 + s, 20 + plot}));
    EXPECT_EQ(lines[0].dots[2].y, 20 + plot / 2);
    EXPECT_EQ(lines[1].dots[1].x, lines[0].dots[1].x);  // same index, same x
    EXPECT_EQ(lines[0].segments.size(), 2u);
    EXPECT_EQ(lines[0].dotColor, hv::Color::red());
    EXPECT_EQ(lines[0].lineColor, (hv::Color{0, 0, 1, 1}));
    EXPECT_DOUBLE_EQ(lines[0].animationDuration, 1.2);
    // A caption under and the amount above every dot of every line.
    EXPECT_EQ(labels(*c), (std::vector<std::string>{"1月", "100", "2月", "20", "3月", "60", "1月", "100", "2月", "20"}));
}

TEST_F(LineChartViewTest, TheAxisOnlyWidensAndNeverShrinksWithTheData) {
    auto c = chart({2}, {5, 140});
    c->reloadData();
    EXPECT_EQ(c->minValue, 5);
    EXPECT_EQ(c->maxValue, 140);
    // Both new values lie inside 5 to 140, so the second reload has nothing to widen.
    data->values = {50, 60};
    c->reloadData();
    EXPECT_EQ(c->minValue, 5);
    EXPECT_EQ(c->maxValue, 140);
}

TEST_F(LineChartViewTest, OneDotLineAndAnimationSwitch) {
    auto c = chart({1}, {50});
    c->reloadDataWithAnimate(true);
    ASSERT_EQ(c->drawnLines().size(), 1u);
    EXPECT_TRUE(c->drawnLines()[0].segments.empty());
    // One dot takes 0.4, and the three-dot line above takes 1.2.
    EXPECT_DOUBLE_EQ(c->drawnLines()[0].animationDuration, 0.4);
    c->reloadDataWithAnimate(false);
    EXPECT_EQ(c->drawnLines()[0].animationDuration, 0);
}

TEST_F(LineChartViewTest, AZeroWidthRangePlacesDotsMidPlotInsteadOfDividingByZero) {
    auto c = chart({2}, {0, 0});
    // The data is zero as well, so the reload cannot widen the axis and its range really stays 0.
    c->minValue = 0;
    c->maxValue = 0;
    c->reloadData();
    for (auto p : c->drawnLines()[0].dots) {
        EXPECT_TRUE(std::isfinite(p.y));
        EXPECT_EQ(p.y, 20 + (H - 64) / 2);
    }
}

TEST_F(LineChartViewTest, MissingAnswersLeaveTheirPartsOut) {
    auto c = chart({2}, {30, 40});
    data->answersCaptions = false;
    // With captions unanswered and no delegate there is no text to show, yet the dots still come
    // from the data source.
    c->setDelegate({});
    c->reloadData();
    EXPECT_TRUE(labels(*c).empty());
    EXPECT_EQ(c->drawnLines()[0].dots.size(), 2u);

    // A reload without a data source must also clear what the previous reload drew.
    c->setDataSource({});
    c->reloadData();
    EXPECT_TRUE(c->drawnLines().empty());
    EXPECT_EQ(c->scrollView()->contentSize().width, 0);
    EXPECT_TRUE(c->scrollView()->subviews().empty());
}

TEST_F(LineChartViewTest, TheBackgroundColourGoesToTheScrollingArea) {
    auto c = chart({}, {});
    c->setBackgroundColor(hv::Color::rgb(1, 2, 3));
    EXPECT_EQ(c->scrollView()->backgroundColor(), hv::Color::rgb(1, 2, 3));
    EXPECT_EQ(c->calculateTitleAxisIndex(2), (hv::Point{2 * 76 + 38, H - 60}));
}

}  // namespace
