/*
 * Checks how Navigator opens screens by storyboard name and identifier, either pushed on the
 * caller's navigation stack or presented over it. The fixture registers two screens and shows a
 * home screen, then collects log lines so the tests can count them. A screen gets its values when
 * it is created, is prepared next and only then appears. When a step fails, the caller stays on
 * top and the failure is logged.
 */
#include <gtest/gtest.h>

#include "core/Navigator.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "tests/fixtures/AppFixture.h"

using namespace hv;

namespace {

// A screen that keeps what it was created with.
struct RecordScreen : ViewController {
    // Filled by the registered factory, while note is left for the prepare callback, so a test can
    // tell the two steps apart.
    Json values;
    std::string note;
};

struct NavigatorTest : test::AppFixture {
    NavigatorTest() : AppFixture(std::span<const AppModule>{}) {}
    void SetUp() override {
        Storyboard::registerController("Notes", "noteDetail", [this](const Json& values) -> ViewControllerPtr {
            auto screen = std::make_shared<RecordScreen>();
            screen->values = values;
            // Counts creations, which lets a test prove that a refused push didn't even build the
            // screen.
            ++made;
            return screen;
        });
        // A plain ViewController, so asking for it as a RecordScreen finds a registered screen of
        // the wrong type.
        Storyboard::registerController("Notes", "plain", [] { return std::make_shared<ViewController>(); });
        home = std::make_shared<ViewController>();
        window = show(home);
        // Set after the home screen is shown, so lines logged during set-up don't reach the
        // counts.
        Log::setSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override {
        // The log sink holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        Log::setSink({});
        Log::setNoticeSink({});
    }
    ViewControllerPtr top() const { return home->navigationController()->topViewController(); }
    std::size_t depth() const { return home->navigationController()->viewControllers().size(); }

    int made = 0;
    std::vector<std::string> logged;
    std::shared_ptr<ViewController> home;
    std::shared_ptr<Window> window;
};

TEST_F(NavigatorTest, PushHandsTheValuesAtCreationAndPreparesBeforeThePush) {
    // Starts as true, so the check below also fails if the prepare callback never runs.
    bool onStackWhilePrepared = true;
    auto pushed = Navigator::push<RecordScreen>(*home, "Notes", "noteDetail", Json{{"noteId", 7}}, [&](RecordScreen& s) {
        onStackWhilePrepared = s.navigationController() != nullptr;
        s.note = "prepared";
    });
    ASSERT_TRUE(pushed);
    EXPECT_EQ(top(), pushed);
    EXPECT_EQ(pushed->values, (Json{{"noteId", 7}}));
    EXPECT_EQ(pushed->note, "prepared");
    EXPECT_FALSE(onStackWhilePrepared);
    EXPECT_EQ(pushed->storyboard()->name(), "Notes");  // made by the registry, so its segues work
    EXPECT_TRUE(logged.empty());
}

// Whatever keeps a screen from opening, the caller stays, the log says so at most once
// and nothing prepared a screen that never showed.
TEST_F(NavigatorTest, WhatCannotOpenIsLoggedOnceAndTheCallerStays) {
    struct Case {
        const char* board;
        const char* identifier;
        std::size_t lines;
        // True for an unknown board or identifier. A screen of the wrong type is only logged, with
        // no notice to the person.
        bool notBuilt;  // the person is told the feature is not open
    };
    std::vector<std::string> noted;
    Log::setNoticeSink([&noted](std::string_view text) { noted.emplace_back(text); });
    for (const Case& c : {Case{"Notes", "missing", 1, true}, Case{"Nowhere", "noteDetail", 1, true},
                          Case{"Notes", "plain", 1, false}}) {
        SCOPED_TRACE(std::string(c.board) + "/" + c.identifier);
        logged.clear();
        noted.clear();
        bool prepared = false;
        auto pushed = Navigator::push<RecordScreen>(*home, c.board, c.identifier, [&](RecordScreen&) { prepared = true; });
        EXPECT_FALSE(pushed);
        EXPECT_FALSE(prepared);
        EXPECT_EQ(top(), home);
        EXPECT_EQ(noted, c.notBuilt ? std::vector<std::string>{"此功能尚未開放"} : std::vector<std::string>{});
        ASSERT_EQ(logged.size(), c.lines);
        EXPECT_NE(logged[0].find(c.identifier), std::string::npos) << logged[0];
    }
    // This sink refers to the local list above, so it is removed before that list goes out of
    // scope.
    Log::setNoticeSink(nullptr);
    // The registry's wording in the log, for the developer.
    logged.clear();
    Navigator::push(*home, "Nowhere", "x");
    EXPECT_EQ(logged, std::vector<std::string>{"Storyboard (Nowhere) doesn't contain a view controller with identifier 'x'"});
}

TEST_F(NavigatorTest, PresentLeavesTheStackAndCanWrapTheScreenInANavigationStack) {
    auto shown = Navigator::present(*home, "Notes", "noteDetail", Json{{"noteId", 1}});
    ASSERT_TRUE(shown);
    EXPECT_EQ(depth(), 1u);
    // The caller passes home, but it is the navigation controller that presents, and its stack
    // keeps a depth of 1.
    EXPECT_EQ(home->navigationController()->presentedViewController(), shown.get());
    EXPECT_EQ(std::static_pointer_cast<RecordScreen>(shown)->values, (Json{{"noteId", 1}}));
    // The first screen has to be gone before the next present, so that the later check finds the
    // wrapper and not this one.
    home->navigationController()->dismissViewControllerAnimated(false);
    settle();

    auto wrapped = Navigator::present(*home, "Notes", "noteDetail", Json::object(), Navigator::Wrap::Navigation);
    ASSERT_TRUE(wrapped);
    auto* stack = dynamic_cast<NavigationController*>(home->navigationController()->presentedViewController());
    ASSERT_TRUE(stack);
    // The call returns the inner screen, not the navigation controller put around it, so callers
    // can go on using the screen itself.
    EXPECT_EQ(stack->topViewController(), wrapped);

    EXPECT_FALSE(Navigator::present(*home, "Notes", "missing"));
}

TEST_F(NavigatorTest, WithoutANavigationStackNothingIsMade) {
    auto loose = std::make_shared<ViewController>();
    EXPECT_FALSE(Navigator::push(*loose, "Notes", "noteDetail"));
    // The missing stack is noticed before the factory runs, so no screen is built and thrown away.
    EXPECT_EQ(made, 0);
    // The second argument is the fallback for a screen that no storyboard made. One made by the
    // registry reports its own board instead.
    EXPECT_EQ(Navigator::boardOf(*loose, "Service"), "Service");
    EXPECT_EQ(Navigator::boardOf(*Navigator::make("Notes", "plain"), "Service"), "Notes");
}

}  // namespace
