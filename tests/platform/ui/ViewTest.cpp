/*
 * Checks a view tree from several sides: coordinates and hit testing, layout, animation timing,
 * gestures and the path of actions through responders. Tests build small trees by hand, act on
 * them and read the state back. The fixture installs a manual clock and resets the main run loop
 * before and after a test, so time passes when the test advances it and queued work does not carry
 * over.
 */
#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

using namespace hv;

namespace {

struct ViewTest : ::testing::Test {
    // As a member it is in place before SetUp runs and is taken down after TearDown, so both
    // resets happen under the manual clock.
    ManualClockScope clock;
    void SetUp() override { RunLoop::main().reset(); RunLoop::main().adoptCurrentThread(); }
    void TearDown() override { RunLoop::main().reset(); }
};

// A root that stands in for a window, so visibility checks have a top.
struct RootView : View {
    using View::View;
    bool isWindow() const override { return true; }
};

struct CountingLayout : View {
    using View::View;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

struct ActionResponder : View {
    std::string handled;
    // Claims a single action. False for the others lets the search go on upwards, and when nobody
    // claims the action the whole send reports false.
    bool handleAction(const std::string& action, Responder*) override {
        if (action != "done:") return false;
        handled = action;
        return true;
    }
};

}  // namespace

TEST_F(ViewTest, HierarchyConvertsPointsThroughOffsetsAndScrolledBounds) {
    auto root = std::make_shared<RootView>(Rect(0, 0, 375, 667));
    auto panel = std::make_shared<View>(Rect(10, 100, 300, 300));
    auto child = std::make_shared<View>(Rect(20, 30, 50, 50));
    root->addSubview(panel);
    panel->addSubview(child);
    // Offsets add up along the parents: 10 + 20 = 30 across and 100 + 30 = 130 down.
    EXPECT_EQ(child->frameInWindow(), Rect(30, 130, 50, 50));
    panel->setBoundsOrigin({0, 25});  // scrolled content moves up
    // The parent's bounds origin is subtracted: 100 + 30 - 25 = 105.
    EXPECT_EQ(child->frameInWindow(), Rect(30, 105, 50, 50));
    EXPECT_EQ(child->convertPointToView({0, 0}, root.get()), (Point{30, 105}));
    // The point lies 5 inside the child's scrolled frame, which starts at (30, 105), so hit
    // testing has to use the same offsets as the conversion.
    EXPECT_EQ(root->hitTest({35, 110}), child.get());

    // Hidden and non-interactive views take no hits; the hit falls to the parent.
    child->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({35, 110}), panel.get());

    // Moving a view to another parent removes it from the first.
    root->addSubview(child);
    EXPECT_TRUE(panel->subviews().empty());
    EXPECT_EQ(child->superview(), root.get());
    EXPECT_TRUE(child->isVisibleInWindow());
    panel->addSubview(child);
    panel->setHidden(true);
    // The child's own hidden flag was not touched; a hidden ancestor is enough to make it
    // invisible.
    EXPECT_FALSE(child->isVisibleInWindow());
    auto orphan = std::make_shared<View>();
    // Without a window at the top of its parents a view does not count as visible, even when
    // nothing hides it.
    EXPECT_FALSE(orphan->isVisibleInWindow());
}

TEST_F(ViewTest, SizeChangeLaysOutAndConstraintAsksForLayout) {
    auto v = std::make_shared<CountingLayout>(Rect(0, 0, 100, 100));
    v->layoutIfNeeded();
    // Later counts are taken relative to this one, so the test does not depend on how many layouts
    // the first pass needs.
    int after = v->layouts;
    v->setFrame(Rect(5, 5, 100, 100));  // a move alone does not lay out
    EXPECT_EQ(v->layouts, after);
    v->setFrame(Rect(5, 5, 120, 100));
    // The new width lays out inside setFrame; no layoutIfNeeded comes in between.
    EXPECT_EQ(v->layouts, after + 1);

    LayoutConstraint height(44, v, "height");
    // The constraint was given the view, and changing its constant from 44 to 88 marks that view.
    // Without the mark the layoutIfNeeded below would find nothing to do and the count would stay.
    height.setConstant(88);
    EXPECT_EQ(height.constant(), 88);
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, after + 2);
}

TEST_F(ViewTest, AnimationAppliesAtOnceAndCompletesAfterItsDuration) {
    auto v = std::make_shared<View>();
    bool done = false;
    View::animate(Seconds(0.3), Seconds(0.2), [&] { v->setAlpha(0); }, [&](bool finished) { done = finished; });
    // The block has already run inside animate, with no time passed on the clock. Just the
    // completion waits.
    EXPECT_EQ(v->alpha(), 0);
    clock.clock().advance(Seconds(0.49));
    // The two times add up to 0.3 + 0.2 = 0.5 seconds, so at 0.49 the completion is still due.
    EXPECT_FALSE(done);
    clock.clock().advance(Seconds(0.01));
    EXPECT_TRUE(done);
}

TEST_F(ViewTest, TapFiresRecognisersAndHiddenViewsIgnoreGestures) {
    auto v = std::make_shared<View>(Rect(0, 0, 10, 10));
    int taps = 0, doubleTaps = 0, presses = 0, lefts = 0;
    v->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));
    auto dbl = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++doubleTaps; });
    dbl->setNumberOfTapsRequired(2);
    v->addGestureRecognizer(dbl);
    v->addGestureRecognizer(std::make_shared<LongPressGestureRecognizer>([&](GestureRecognizer& g) {
        // The handler may be called for more than one state of the same press; counting Began
        // gives one per press.
        if (g.state() == GestureRecognizer::State::Began) ++presses;
    }));
    auto swipe = std::make_shared<SwipeGestureRecognizer>([&](GestureRecognizer&) { ++lefts; });
    swipe->setDirection(SwipeGestureRecognizer::Left);
    v->addGestureRecognizer(swipe);

    EXPECT_TRUE(v->tap());
    EXPECT_TRUE(simulateTaps(*v, 2));
    EXPECT_TRUE(simulateLongPress(*v));
    EXPECT_FALSE(simulateSwipe(*v, SwipeGestureRecognizer::Right));
    EXPECT_TRUE(simulateSwipe(*v, SwipeGestureRecognizer::Left));
    // The two quick taps raised the double count and left the single count at 1, and the swipe to
    // the right matched no recogniser.
    EXPECT_EQ((std::vector<int>{taps, doubleTaps, presses, lefts}), (std::vector<int>{1, 1, 1, 1}));

    v->setHidden(true);
    EXPECT_FALSE(v->tap());
    EXPECT_FALSE(simulateLongPress(*v));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(presses, 1);
}

TEST_F(ViewTest, UntargetedActionsTravelUpFromTheFirstResponder) {
    auto root = std::make_shared<ActionResponder>();
    auto field = std::make_shared<TextField>();
    root->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(Responder::currentFirstResponder(), field.get());
    // The field does not handle the action, so it passes to the superview, which does.
    EXPECT_TRUE(Responder::currentFirstResponder()->sendActionUpChain("done:", nullptr));
    EXPECT_EQ(root->handled, "done:");
    EXPECT_FALSE(field->sendActionUpChain("unknown:", nullptr));

    // endEditing resigns a first responder inside the tree; removal does too.
    EXPECT_TRUE(root->endEditing(true));
    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);
    field->becomeFirstResponder();
    field->removeFromSuperview();
    EXPECT_FALSE(field->isFirstResponder());
    // A destroyed first responder is never left dangling.
    {
        auto temp = std::make_shared<TextField>();
        // The block's pointer is the field's owner, so leaving the block destroys the field while
        // it still has the focus.
        temp->becomeFirstResponder();
    }
    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);
}
