/*
 * Checks the state and events of the small controls: buttons, switches, segments, page dots and
 * the spinner. Targets are closures that count or log, so each test can tell a change that sends
 * an event from one that stays silent. Taps stand for the user and notify, while setting a switch
 * by program does not. Indices out of range are also tried, since the controls treat them
 * differently.
 */
#include <gtest/gtest.h>

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"

using namespace hv;

TEST(ButtonViews, PerStateLooksFallBackToNormal) {
    auto b = Button::buttonWithType(Button::Type::Custom);
    b->setTitle("发送", ControlState::Normal);
    b->setTitle("已选", ControlState::Selected);
    b->setTitleColor(Color::red(), ControlState::Normal);
    b->setImage(Image::named("check_off"), ControlState::Normal);
    b->setImage(Image::named("check_on"), ControlState::Selected);

    struct Case { bool enabled, selected, highlighted; std::string title, image; };
    // Disabled and highlighted have no look of their own, so the last two cases must show the
    // Normal title and image. The colour is set for Normal alone and therefore holds in all four.
    for (auto c : {Case{true, false, false, "发送", "check_off"}, Case{true, true, false, "已选", "check_on"},
                   Case{false, false, false, "发送", "check_off"}, Case{true, false, true, "发送", "check_off"}}) {
        b->setEnabled(c.enabled);
        b->setSelected(c.selected);
        b->setHighlighted(c.highlighted);
        SCOPED_TRACE(c.title + " " + c.image);
        EXPECT_EQ(b->currentTitle(), c.title);
        EXPECT_EQ(b->titleLabel()->text(), c.title);
        ASSERT_TRUE(b->currentImage());
        EXPECT_EQ(b->currentImage()->name(), c.image);
        EXPECT_EQ(b->currentTitleColor(), Color::red());
    }
    b->setTitle(std::nullopt, ControlState::Normal);
    b->setSelected(false);
    // The highlight from the last case is still on, so the lookup falls back to Normal, whose
    // title was just removed, and gives an empty string rather than the old text.
    EXPECT_EQ(b->currentTitle(), "");
}

TEST(ButtonViews, TapSendsTouchUpInsideOnlyWhenEnabled) {
    auto b = std::make_shared<Button>(Button::Type::System);
    std::vector<std::string> log;
    b->addTarget(ControlEvent::TouchUpInside, [&](Control&) { log.push_back("first"); });
    // One registration covers two events under a single token. A tap still calls it once, after
    // the target that was added earlier.
    auto token = b->addTarget(ControlEvent::TouchUpInside | ControlEvent::ValueChanged,
                              [&](Control&) { log.push_back("second"); });
    EXPECT_TRUE(b->tap());
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    b->setEnabled(false);
    EXPECT_FALSE(b->tap());
    EXPECT_EQ(log.size(), 2u);

    b->setEnabled(true);
    b->removeTarget(token);
    // Only the removed target listened for ValueChanged, so an unchanged log shows that its token
    // dropped this event too.
    b->sendActionsForControlEvents(ControlEvent::ValueChanged);
    EXPECT_EQ(log.size(), 2u);
    b->removeAllTargets();
    b->tap();
    EXPECT_EQ(log.size(), 2u);
}

TEST(ControlViews, SwitchSegmentsPagesAndSpinner) {
    auto sw = std::make_shared<Switch>();
    int changes = 0;
    sw->addTarget(ControlEvent::ValueChanged, [&](Control&) { ++changes; });
    sw->setOn(true);  // programmatic: silent
    EXPECT_EQ(changes, 0);
    sw->tap();
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(changes, 1);

    SegmentedControl seg({"全部", "未读", "已读"});
    EXPECT_EQ(seg.selectedSegmentIndex(), SegmentedControl::kNoSegment);
    int segChanges = 0;
    seg.addTarget(ControlEvent::ValueChanged, [&](Control& c) {
        ++segChanges;
        // Reading the index inside the callback proves that the new selection is stored before the
        // event goes out.
        EXPECT_EQ(static_cast<SegmentedControl&>(c).selectedSegmentIndex(), 2);
    });
    seg.setEnabledForSegment(false, 1);
    EXPECT_FALSE(seg.tapSegment(1));
    EXPECT_TRUE(seg.tapSegment(2));
    EXPECT_TRUE(seg.tapSegment(2));  // already selected: no second event
    EXPECT_EQ(segChanges, 1);
    // An index past the three segments clears the selection instead of moving to the last one.
    seg.setSelectedSegmentIndex(7);
    EXPECT_EQ(seg.selectedSegmentIndex(), SegmentedControl::kNoSegment);

    PageControl pages;
    pages.setHidesForSinglePage(true);
    pages.setNumberOfPages(1);
    EXPECT_FALSE(pages.showsDots());
    pages.setNumberOfPages(3);
    pages.setCurrentPage(5);
    // Pages count from 0, so with three pages a request for 5 stops at 2. Shrinking to two pages
    // then pulls the current page down to 1.
    EXPECT_EQ(pages.currentPage(), 2);
    pages.setNumberOfPages(2);
    EXPECT_EQ(pages.currentPage(), 1);

    ActivityIndicator spinner;
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimating();
    EXPECT_FALSE(spinner.isHidden());
    // By default the spinner is hidden while it is not running. With this turned off, stopping
    // leaves it on screen.
    spinner.setHidesWhenStopped(false);
    spinner.stopAnimating();
    EXPECT_FALSE(spinner.isHidden());
}
