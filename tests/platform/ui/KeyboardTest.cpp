/*
 * Checks the simulated keyboard: which notifications it posts as inputs gain and lose focus, and
 * the height and end frame it reports. Observers append each notification's name, end height and
 * top edge to three parallel lists, which the tests compare. Will notifications arrive at once,
 * while Did notifications need the manual clock to pass the animation duration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace hv {
namespace {

struct KeyboardFixture : ::testing::Test {
    void SetUp() override {
        RunLoop::main().adoptCurrentThread();
        // Registered before any input can take focus, so the lists start with the first
        // notification a test causes.
        for (const char* name : {Keyboard::WillShowNotification, Keyboard::DidShowNotification,
                                 Keyboard::WillHideNotification, Keyboard::DidHideNotification})
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(name, [this](const Notification& n) {
                seen.push_back(n.name);
                Rect end = Keyboard::frameFromUserInfo(n.userInfo, Keyboard::FrameEndKey);
                heights.push_back(end.height());
                tops.push_back(end.y());
            }));
        window->addSubview(field);
        window->addSubview(notes);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Observers go first, so the hiding that endEditing may trigger is no longer recorded.
        // Only then is the keyboard's static state reset for the next test.
        for (auto t : tokens) NotificationCenter::defaultCenter().removeObserver(t);
        window->endEditing(true);
        Keyboard::resetForTesting();
    }
    ManualClockScope clock;
    std::vector<ObserverToken> tokens;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect(10, 100, 200, 30));
    std::shared_ptr<TextView> notes = std::make_shared<TextView>(Rect(10, 200, 200, 80));
    std::vector<std::string> seen;
    std::vector<double> heights, tops;
};

TEST_F(KeyboardFixture, RisesWithAFieldAndFallsOnEndEditing) {
    // The bar adds its 44 to the keys: of the 260 expected below, 216 are keys.
    field->setInputAccessoryView(std::make_shared<View>(Rect(0, 0, 375, 44)));
    ASSERT_TRUE(field->becomeFirstResponder());
    // No time has passed, so only the Will notification is there, yet visibility and height
    // already have their final values.
    EXPECT_EQ(seen, std::vector<std::string>{Keyboard::WillShowNotification});
    EXPECT_TRUE(Keyboard::isVisible());
    EXPECT_EQ(Keyboard::height(), 260);  // standard keys plus the accessory bar
    clock.clock().advance(Seconds(Keyboard::kAnimationDuration));
    EXPECT_EQ(seen.back(), Keyboard::DidShowNotification);
    EXPECT_EQ(heights.back(), 260);

    window->endEditing(true);
    clock.clock().advance(Seconds(Keyboard::kAnimationDuration));
    EXPECT_EQ(seen, (std::vector<std::string>{Keyboard::WillShowNotification, Keyboard::DidShowNotification,
                                               Keyboard::WillHideNotification, Keyboard::DidHideNotification}));
    // Once hidden, the height is 0 and not the last height shown.
    EXPECT_FALSE(Keyboard::isVisible());
    EXPECT_EQ(Keyboard::height(), 0);
}

TEST_F(KeyboardFixture, EndFrameSitsAtTheBottomOfTheScreenAndFollowsTheInput) {
    ASSERT_TRUE(notes->becomeFirstResponder());
    EXPECT_EQ(Keyboard::height(), Keyboard::kDefaultHeight);
    // The end frame's top is the screen height less the keyboard height, which places it flush
    // with the bottom edge.
    EXPECT_EQ(tops.back(), Screen::mainSize().height - Keyboard::kDefaultHeight);
    // A field with its own input view (a picker) raises that instead of the keys.
    field->setInputView(std::make_shared<View>(Rect(0, 0, 375, 162)));
    // Focus moves straight from one input to the other with the clock standing still. The old
    // keyboard announces its hiding before the new one announces itself, and no Did notification
    // has come in between.
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(Keyboard::height(), 162);
    EXPECT_EQ(seen, (std::vector<std::string>{Keyboard::WillShowNotification, Keyboard::WillHideNotification,
                                               Keyboard::WillShowNotification}));
    EXPECT_EQ(tops.back(), Screen::mainSize().height - 162);
    // Resigning a field that is not first responder changes nothing.
    notes->resignFirstResponder();
    // The text view already lost focus to the field, so its late resignation must not take down
    // the field's picker.
    EXPECT_TRUE(Keyboard::isVisible());
}

}  // namespace
}  // namespace hv
