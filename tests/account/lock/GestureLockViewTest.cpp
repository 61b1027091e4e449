/*
 * Checks the drawing pad by feeding it raw touch points and comparing the digit string its
 * delegate gets when the stroke ends, with dots numbered 1 to 9 row by row. The touch coordinates
 * are absolute, so they hold only for the dot layout that the reset screen gives. The one-second
 * error display runs on a manual clock and is stepped through exactly. The small indicator that
 * mirrors a pattern is checked at the end without any touches.
 */
#include "account/lock/GestureLockView.h"

#include <gtest/gtest.h>

#include "account/lock/GestureLockDelegate.h"
#include "account/lock/GestureLockIndicator.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace {

using hv::Point;

// Stores each delivery as its own entry, so a stroke sent twice or in two pieces differs from one
// whole pattern.
struct PatternSink : GestureLockDelegate {
    void lockString(const std::string& pattern) override { patterns.push_back(pattern); }
    std::vector<std::string> patterns;
};

class GestureLockViewTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the manual clock is already in place when the
    // run loop is reset. The destructor body likewise cleans up while that clock still exists.
    GestureLockViewTest() {
        hv::RunLoop::main().reset();
        hv::RunLoop::main().adoptCurrentThread();
        hv::Screen::resetForTesting();
    }
    ~GestureLockViewTest() override {
        hv::Screen::resetForTesting();
        hv::RunLoop::main().reset();
    }
    // The fixture keeps the sink alive in its own member; the pad's delegate is set before any
    // touch so that no pattern is lost.
    std::shared_ptr<GestureLockView> makePad() {
        auto pad = std::make_shared<GestureLockView>(hv::Rect(0, 0, 320, 300));
        pad->delegate = sink;
        return pad;
    }
    // One stroke: down on the first point, moved through the rest, up on the last.
    void stroke(GestureLockView& pad, const std::vector<Point>& points) {
        // The list must hold at least one point. With exactly one, no move is sent, and the stroke
        // is a tap: down and up on the same spot.
        pad.touchesBegan(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) pad.touchesMoved(points[i]);
        pad.touchesEnded(points.back());
    }
    // A dot without an image gives an empty name, which fails the comparison instead of reading
    // through a null pointer.
    static std::string selectedImage(const hv::Button& dot) {
        auto image = dot.imageForState(hv::ControlState::Selected);
        return image ? image->name() : "";
    }

    hv::ManualClockScope clock;
    std::shared_ptr<PatternSink> sink = std::make_shared<PatternSink>();
};

// Widths 375 and 414 share one layout with 72-point dots; 320 has its own with 68-point dots and
// tighter gaps.
TEST_F(GestureLockViewTest, DotsFollowTheScreenWidth) {
    struct Case {
        double width;
        double size;
        double xs[3];
        double ys[3];
    };
    for (const Case& c : {Case{375, 72, {15, 124, 233}, {20, 124, 228}}, Case{414, 72, {15, 124, 233}, {20, 124, 228}},
                          Case{320, 68, {32, 126, 220}, {32, 116, 200}}}) {
        // The size has to be set before the pad is built, because the dots are read right after
        // construction with no layout call in between.
        hv::Screen::setMainSize(c.width, 568);
        GestureLockView pad(hv::Rect(0, 0, 100, 100));  // the view's own size plays no part
        ASSERT_EQ(pad.buttons().size(), 9u);
        for (int i = 0; i < 9; ++i) {
            const auto& dot = pad.buttons()[static_cast<std::size_t>(i)];
            hv::Rect f = dot->frame();
            // Dots run row by row: for i = 5 the column is 5 % 3 = 2 and the row 5 / 3 = 1, so dot
            // 6 sits at x 233, y 124 on a 375-point screen.
            EXPECT_EQ(f.origin.x, c.xs[i % 3]) << "width " << c.width << " dot " << i + 1;
            EXPECT_EQ(f.origin.y, c.ys[i / 3]) << "width " << c.width << " dot " << i + 1;
            EXPECT_EQ(f.size.width, c.size);
            EXPECT_EQ(dot->tag(), 10001 + i);
            // A dot that took touches itself would keep them from the pad, which works out the
            // hits from the coordinates.
            EXPECT_FALSE(dot->isUserInteractionEnabled());
        }
    }
}

TEST_F(GestureLockViewTest, TouchPointsBecomePatternText) {
    // At 375 points wide the centres are x 51, 160, 269 and y 56, 160, 264.
    struct Case {
        const char* name;
        std::vector<Point> points;
        const char* pattern;  // nullptr: nothing is sent
    };
    // A dot reaches 36 points, half its size, on each axis separately. 86.9 - 51 and 91.9 - 56 are
    // both 35.9, so that corner point hits although it lies about 51 from the centre. 87 - 51 is
    // exactly 36 and misses: the limit itself is outside.
    const std::vector<Case> cases = {
        {"one dot tapped", {{51, 56}}, "1"},
        {"an L through five dots", {{51, 56}, {51, 160}, {51, 264}, {160, 264}, {269, 264}}, "14789"},
        {"passing a selected dot again adds nothing", {{51, 56}, {160, 56}, {51, 56}, {269, 56}}, "123"},
        {"just inside the reach on both axes", {{86.9, 91.9}}, "1"},
        {"exactly at the reach", {{87, 56}}, nullptr},
        {"between dots", {{105, 108}}, nullptr},
        {"samples far apart pick no dot in between", {{51, 56}, {269, 56}}, "13"},
        {"the order of drawing is kept", {{269, 264}, {160, 160}, {51, 56}}, "951"},
    };
    for (const auto& c : cases) {
        // The sink outlives the pad of each case, so patterns of the previous case have to go
        // first.
        sink->patterns.clear();
        auto pad = makePad();
        stroke(*pad, c.points);
        if (c.pattern) {
            EXPECT_EQ(sink->patterns, std::vector<std::string>{c.pattern}) << c.name;
        } else {
            // No dot means no call at all; an empty string sent to the delegate would also fail
            // here.
            EXPECT_TRUE(sink->patterns.empty()) << c.name;
        }
        // Lifting the finger always leaves the pad idle.
        EXPECT_EQ(pad->selectedPattern(), "") << c.name;
        EXPECT_FALSE(pad->isDrawing()) << c.name;
    }
}

// A cancelled touch counts as a finished one: the dots reached so far are delivered as the
// pattern.
TEST_F(GestureLockViewTest, CancelledTouchSendsWhatWasDrawn) {
    auto pad = makePad();
    pad->touchesBegan({51, 56});
    pad->touchesMoved({160, 56});
    EXPECT_TRUE(pad->isDrawing());
    EXPECT_EQ(pad->selectedPattern(), "12");
    EXPECT_EQ(pad->nowPoint(), (Point{160, 56}));
    pad->touchesCancelled();
    EXPECT_EQ(sink->patterns, std::vector<std::string>{"12"});
}

TEST_F(GestureLockViewTest, ErrorDisplayLastsOneSecond) {
    auto pad = makePad();
    pad->showErrorCircles("357");
    EXPECT_TRUE(pad->isWrongColor());
    EXPECT_EQ(pad->strokeColor(), hv::Color::rgb(201, 9, 22, 0.8));
    EXPECT_EQ(pad->selectedPattern(), "357");
    // Index 2 is dot 3, the first one of "357".
    EXPECT_EQ(selectedImage(*pad->buttons()[2]), "circle_wrong");

    clock.clock().advance(hv::Seconds(0.99));
    EXPECT_TRUE(pad->isWrongColor());
    // 0.99 + 0.01 reaches the full second, and the error must end right there.
    clock.clock().advance(hv::Seconds(0.01));
    EXPECT_FALSE(pad->isWrongColor());
    EXPECT_EQ(pad->selectedPattern(), "");
    EXPECT_EQ(pad->strokeColor(), hv::Color::rgb(77, 76, 156, 0.8));
    // All nine dots are checked, as a leftover wrong image on one would show in the next drawing.
    for (const auto& dot : pad->buttons()) {
        EXPECT_EQ(selectedImage(*dot), "circle_selected");
        EXPECT_FALSE(dot->isSelected());
    }
}

// The error starts at 0 and is due to end at 1.0. The touch comes at 0.5 and the second step
// reaches 1.1, so the old end time passes in the middle of the new drawing.
TEST_F(GestureLockViewTest, NewDrawingDuringErrorClearsItAtOnceAndSurvivesTheOldTimer) {
    auto pad = makePad();
    pad->showErrorCircles("123");
    clock.clock().advance(hv::Seconds(0.5));
    pad->touchesBegan({51, 264});  // dot 7
    EXPECT_FALSE(pad->isWrongColor());
    EXPECT_EQ(pad->selectedPattern(), "7");
    // The finger is down but has not moved: the old error timer must not wipe the drawing.
    clock.clock().advance(hv::Seconds(0.6));
    EXPECT_EQ(pad->selectedPattern(), "7");
    pad->touchesMoved({160, 264});
    pad->touchesEnded({160, 264});
    EXPECT_EQ(sink->patterns, std::vector<std::string>{"78"});
}

// The digits go through the same path as a finger stroke, so the delegate is called too. The x
// neither breaks the stroke nor ends it.
TEST_F(GestureLockViewTest, DrawPatternStrokesThroughTheDotCentres) {
    auto pad = makePad();
    pad->drawPattern("2x58");  // other characters are skipped
    EXPECT_EQ(sink->patterns, std::vector<std::string>{"258"});
}

TEST_F(GestureLockViewTest, IndicatorShowsExactlyTheGivenPattern) {
    GestureLockIndicator indicator(hv::Rect(0, 0, 28, 28));
    ASSERT_EQ(indicator.buttonArray.size(), 9u);
    // Index 4 is the middle dot: (28 - 8) / 2 = 10 on both axes.
    EXPECT_EQ(indicator.buttonArray[4]->frame(), hv::Rect(10, 10, 8, 8));
    indicator.setPasswordString("123");
    EXPECT_EQ(indicator.selectedDots(), "123");
    indicator.setPasswordString("95");
    // The second pattern replaces the first, so 1, 2 and 3 are off again. The dots are read in
    // number order, not in drawing order, which turns 95 into 59.
    EXPECT_EQ(indicator.selectedDots(), "59");
    EXPECT_EQ(indicator.buttonArray[8]->imageForState(hv::ControlState::Selected)->name(), "circle_indecator");
}

}  // namespace
