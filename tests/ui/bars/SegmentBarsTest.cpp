/*
 * Checks the geometry, colours and callbacks of two segment bars. The flat control is asked for
 * the strokes it would draw and for its title looks. The button bar is configured through public
 * fields, filled by a load call, then switched by a tap or from code. Its style and colours are
 * set before the load call, and a recording delegate tells user taps apart from a selection made
 * in code.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/ui/Button.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "ui/bars/SegmentButtonBar.h"

namespace {

using Stroke = FlatSegmentedControl::Stroke;

TEST(FlatSegmentedControlTest, DrawsBottomLineAndSeparatorsUnlessHidden) {
    FlatSegmentedControl three(std::vector<std::string>{"每日", "本周", "本月"});
    EXPECT_EQ(three.selectedSegmentIndex(), 0);
    EXPECT_TRUE(three.tintColor().isClear());
    hv::Color line = hv::Color::rgb(220, 220, 220);
    // Three segments across 300 put the separators at 300 / 3 = 100 and 200, from y 10 to 30. The
    // bottom line sits at y 40, the full height, and must come first because the vectors compare
    // in order.
    EXPECT_EQ(three.drawnStrokes({300, 40}), (std::vector<Stroke>{{{0, 40}, {300, 40}, 1, line},
                                                                   {{100, 10}, {100, 30}, 1, line},
                                                                   {{200, 10}, {200, 30}, 1, line}}));

    FlatSegmentedControl one(std::vector<std::string>{"查詢"});
    EXPECT_EQ(one.drawnStrokes({100, 40}).size(), 1u);  // no separator

    three.setHiddenButtomLine(true);
    three.setHiddenVerLine(true);
    EXPECT_TRUE(three.drawnStrokes({300, 40}).empty());
    // One redraw for each of the two setters; asking for the strokes does not add to the count.
    EXPECT_EQ(three.redrawCount(), 2);
}

TEST(FlatSegmentedControlTest, AColourSetAfterTheSizeBringsTheFontBackTo17) {
    FlatSegmentedControl seg(std::vector<std::string>{"奪寶商品", "已經揭曉"});
    EXPECT_EQ(seg.normalTitleLook().fontName, "AppleGothic");
    seg.setFontSize(14);
    EXPECT_EQ(seg.normalTitleLook().fontSize, 14);
    // Setting a colour changes the stored size as well as the title look, so the 14 set above is
    // lost in both.
    seg.setColorSelected(hv::Color::rgb(0, 0, 255));
    EXPECT_EQ(seg.fontSize(), 17);
    EXPECT_EQ(seg.normalTitleLook().fontSize, 17);
    EXPECT_EQ(seg.selectedTitleLook().color, hv::Color::rgb(0, 0, 255));
    // Colours first, size last keeps the size.
    seg.setColorNormal(hv::Color::gray());
    seg.setFontSize(14);
    EXPECT_EQ(seg.normalTitleLook().fontSize, 14);
    EXPECT_EQ(seg.normalTitleLook().color, hv::Color::gray());
}

struct IndexRecorder : SegmentButtonBarDelegate {
    std::vector<std::size_t> indices;
    void hVSegmentView(SegmentButtonBar&, std::size_t index) override { indices.push_back(index); }
};

class SegmentButtonBarTest : public ::testing::Test {
protected:
    hv::ManualClockScope clock;
    std::shared_ptr<IndexRecorder> recorder = std::make_shared<IndexRecorder>();
    std::shared_ptr<SegmentButtonBar> bar = std::make_shared<SegmentButtonBar>(hv::Rect(0, 0, 300, 40));
    hv::Color blue = hv::Color::rgb(3, 122, 255), grey = hv::Color::gray();

    SegmentButtonBarTest() {
        bar->delegate = recorder;
        bar->textNormalColor = grey;
    }
};

TEST_F(SegmentButtonBarTest, UnderlineStyleSlidesOnProgrammaticSelectionWithoutTellingTheDelegate) {
    bar->textSeletedColor = blue;
    bar->linWidth = 60;
    bar->loadTitleArray({"大咖排行", "產品處排行"});
    ASSERT_EQ(bar->buttons().size(), 2u);
    EXPECT_EQ(bar->buttons()[1]->frame(), hv::Rect(150, 0, 150, 38));
    // Button tags are not indices: index 1 carries tag 11, while the delegate is given the plain
    // zero-based index.
    EXPECT_EQ(bar->buttons()[1]->tag(), 11);
    // The line takes 2 of the 40 points of height, which leaves 38 for the buttons. It is centred
    // under its button: (150 - 60) / 2 = 45, and 150 + 45 = 195 once index 1 is chosen.
    EXPECT_EQ(bar->lineView()->frame(), hv::Rect(45, 38, 60, 2));

    bool ran = false;
    // The test never advances its manual clock, so the callback and the line's final frame must
    // both be there when this call returns.
    bar->selectedSegmentIndex(1, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(bar->lineView()->frame(), hv::Rect(195, 38, 60, 2));
    EXPECT_EQ(bar->buttons()[1]->currentTitleColor(), blue);
    EXPECT_EQ(bar->buttons()[0]->currentTitleColor(), grey);
    EXPECT_TRUE(recorder->indices.empty());

    bar->buttons()[0]->tap();
    EXPECT_EQ(recorder->indices, std::vector<std::size_t>{0});
    EXPECT_EQ(bar->lineView()->frame().x(), 45);
}

TEST_F(SegmentButtonBarTest, BackgroundStyleAndUnsetSelectedColour) {
    bar->type = 2;
    bar->backgroundSeletedColor = blue;
    bar->loadTitleArray({"自定義", "收發中心"});
    EXPECT_EQ(bar->buttons()[0]->currentTitleColor(), grey);  // no selected colour: the normal one
    EXPECT_EQ(bar->buttons()[0]->backgroundColor(), blue);
    // With no underline to make room for, the buttons take the full 40.
    EXPECT_EQ(bar->buttons()[1]->frame().height(), 40);
    bar->buttons()[1]->tap();
    EXPECT_EQ(bar->buttons()[1]->backgroundColor(), blue);
    EXPECT_EQ(bar->buttons()[0]->backgroundColor(), hv::Color::white());
    EXPECT_EQ(recorder->indices, std::vector<std::size_t>{1});
}

TEST_F(SegmentButtonBarTest, TypeZeroBuildsNothingAndImagesMarkTheChosenButton) {
    bar->type = 0;
    bar->loadTitleArray({"甲", "乙"});
    EXPECT_TRUE(bar->buttons().empty());

    // The same bar is used again: a load that built nothing does not stop a later one.
    bar->type = 3;
    bar->loadNormalImage({"a", "b", "c"}, {"a_on", "b_on", "c_on"});
    ASSERT_EQ(bar->buttons().size(), 3u);
    // Loading images leaves the first button unselected; the tap below is what switches a button
    // to its second image.
    EXPECT_FALSE(bar->buttons()[0]->isSelected());
    bar->buttons()[2]->tap();
    EXPECT_TRUE(bar->buttons()[2]->isSelected());
    EXPECT_EQ(bar->buttons()[2]->currentImage()->name(), "c_on");
    EXPECT_EQ(recorder->indices, std::vector<std::size_t>{2});
}

}  // namespace
