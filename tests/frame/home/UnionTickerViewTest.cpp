/*
 * Drives a two-button title ticker with a simulated clock and reads which button is visible, what
 * it says and which record a tap reports. Setting a list shows its first title, each roll brings
 * in the next, and a tap reaches the delegate, which collects the titles here.
 */
#include <gtest/gtest.h>

#include "frame/home/UnionTickerDelegate.h"
#include "frame/home/UnionTickerView.h"
#include "platform/ui/Button.h"
#include "tests/fixtures/AppFixture.h"

using namespace hv;

namespace {

struct Taps : UnionTickerDelegate {
    std::vector<std::string> titles;
    void gongHuiCellClicked(const HtmlDoc& doc) override { titles.push_back(doc.htmlTitle); }
};

std::vector<HtmlDoc> docs(std::initializer_list<const char*> titles) {
    std::vector<HtmlDoc> list;
    for (auto t : titles) {
        HtmlDoc d;
        d.htmlTitle = t;
        list.push_back(d);
    }
    return list;
}

struct UnionTickerViewTest : test::AppFixture {
    std::shared_ptr<UnionTickerView> bar = UnionTickerView::create({0, 0, 375, 44});
    std::shared_ptr<Taps> taps = std::make_shared<Taps>();
    UnionTickerViewTest() { bar->setDelegate(taps); }
    std::string shown() { return bar->visibleButton()->currentTitle(); }
    void roll() { clock().advance(Seconds(1.5)); }
};

TEST_F(UnionTickerViewTest, RollsTitlesUpwardEveryOneAndAHalfSecondsAndWraps) {
    bar->setGhscArray(docs({"A", "B", "C"}));
    EXPECT_EQ(shown(), "A");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        roll();
        // Each pass moves the clock 1.75 s against a roll period of 1.5 s. Rolls fall at 1.5, 3.0,
        // 4.5 and 6.0 s and the passes end at 1.75, 3.5, 5.25 and 7.0 s, so each pass sees exactly
        // one roll.
        clock().advance(Seconds(0.25));  // the roll's animation ends
        seen.push_back(shown());
        EXPECT_EQ(bar->visibleButton()->alpha(), 1.0);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "A", "B"}));
    // Each button's tag names the title it shows, so a tap right after a roll is right.
    bar->visibleButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(taps->titles, std::vector<std::string>{"B"});
}

TEST_F(UnionTickerViewTest, ASingleTitleDoesNotRollAndANewListRestartsOnTheSameTimer) {
    bar->setGhscArray(docs({"only"}));
    EXPECT_FALSE(bar->isRolling());
    roll();
    EXPECT_EQ(shown(), "only");

    bar->setGhscArray(docs({"A", "B"}));
    EXPECT_TRUE(bar->isRolling());
    roll();
    clock().advance(Seconds(0.25));
    EXPECT_EQ(shown(), "B");
    bar->setGhscArray(docs({"X", "Y", "Z"}));
    EXPECT_EQ(shown(), "X");
    // The waiting button already holds the second title before any roll, and index 1 is that
    // title's place in the new list.
    EXPECT_EQ(bar->btn2()->currentTitle(), "Y");
    EXPECT_EQ(bar->currentIndex(), 1);
}

TEST_F(UnionTickerViewTest, EmptyListAndStaleTagsChangeAndReportNothing) {
    bar->setGhscArray(docs({"A", "B"}));
    // The buttons were filled from the earlier list, so their tags can point past the end of the
    // empty one; the taps below must not index it.
    bar->setGhscArray({});
    EXPECT_EQ(bar->ghscArray().size(), 0u);
    roll();
    clock().advance(Seconds(0.25));
    bar->btn1()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    bar->btn2()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(taps->titles.empty());
}

}  // namespace
