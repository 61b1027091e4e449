/*
 * Checks where a stage bar places its points for several screen widths, and which dot picture a
 * single point shows for its state. The layout depends on the global screen size as well as on the
 * bar's own width, so a case sets the screen first, then builds the bar and hands it the stages.
 */
#include <gtest/gtest.h>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/bars/StageProgressBar.h"
#include "ui/bars/ProgressPoint.h"

namespace {

class StageProgressBarTest : public ::testing::Test {
protected:
    // The screen size is global, so it is put back here; this runs even when an ASSERT has ended
    // the test body early.
    ~StageProgressBarTest() override { hv::Screen::resetForTesting(); }

    // States run 1 to 4 and start over, so the fifth stage has state 1 again.
    static std::vector<ProgressBarModel> stages(int n) {
        const char* names[] = {"開立", "簽核中", "經管結報中", "現金領取", "結案"};
        std::vector<ProgressBarModel> list;
        for (int i = 0; i < n; ++i) list.push_back({names[i % 5], i % 4 + 1});
        return list;
    }
    static std::vector<double> xs(const StageProgressBar& bar) {
        std::vector<double> out;
        for (auto& p : bar.points()) out.push_back(p->frame().x());
        return out;
    }
};

TEST_F(StageProgressBarTest, PlacesPointsByScreenWidth) {
    struct Case {
        double screen, bar;
        int stages;
        std::vector<double> x;
    };
    // Points are 60 wide and x is their left edge, so the step is 60 plus the gap. At 320 that is
    // 60 - 7 = 53, an overlap of 7; at 375 it is 85.67 from a start of -25, giving 60.67, 146.33
    // and 232. A single stage ignores that start: (267 - 60) / 2 = 103.5.
    const Case cases[] = {
        {320, 272, 5, {0, 53, 106, 159, 212}},  // gap (272 - 60 - 240) / 4 = -7
        {375, 267, 4, {-25, 60.67, 146.33, 232}},  // gap (267 - 10 - 180) / 3 = 25.67
        {414, 266, 2, {-50, 256}},              // gap (266 + 40 - 60) / 1 = 246
        {768, 660, 3, {0, 300, 600}},           // any other width: edge to edge
        {375, 267, 1, {103.5}},                 // one stage stands in the middle
    };
    for (const auto& c : cases) {
        hv::Screen::setMainSize(c.screen, 800);
        StageProgressBar bar(hv::Rect(60, 0, c.bar, 50));
        bar.setProgressArray(stages(c.stages));
        auto got = xs(bar);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // count.
        ASSERT_EQ(got.size(), c.x.size()) << c.screen;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.x[i], 0.01) << c.screen << " point " << i;
        EXPECT_EQ(bar.points()[0]->frame().y(), bar.lineView()->frame().maxY() - 10);
    }
}

TEST_F(StageProgressBarTest, DotFollowsTheStateAndAnUnknownStateKeepsTheDefault) {
    struct Case {
        int state;
        const char* dot;
    };
    // State 5 matches none of the four pictures, yet the name is still set.
    const Case cases[] = {{1, "link_dotBlack"}, {2, "link_greenCircle"}, {3, "link_dotGrayS"},
                          {4, "link_redCircle"}, {5, ProgressPoint::kDefaultDot}};
    for (const auto& c : cases) {
        ProgressPoint point(hv::Rect(0, 0, 60, 40));
        point.setProgressModel({"駁回", c.state});
        EXPECT_EQ(point.pointImgView()->image()->name(), c.dot) << c.state;
        EXPECT_EQ(point.pointNameLabel()->text(), "駁回");
    }
}

}  // namespace
