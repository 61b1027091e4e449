/*
 * Checks that storyboards registered in code build the right screens, and that segues prepare,
 * push, refuse or fail as told. The fixture registers one board with two screens and two segues,
 * one of them leading to an identifier that has no screen. Screens are then made by identifier,
 * and failed lookups are read back from the captured log lines. The registry and the log sink
 * outlive a single test, so TearDown undoes both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

namespace hv {
namespace {

class Detail : public ViewController {
public:
    std::string record;
};

// Source end of the segues: it notes each identifier it prepares and passes the sender on to a
// Detail destination before that screen appears.
class Source : public ViewController {
public:
    std::vector<std::string> prepared;
    // The answer to shouldPerformSegueWithIdentifier; set to false to refuse a segue the user
    // triggers.
    bool allow = true;
    void prepareForSegue(StoryboardSegue& segue) override {
        prepared.push_back(segue.identifier());
        // For a Detail destination the sender must hold exactly a std::string, since any_cast
        // throws std::bad_any_cast on any other type, including a string literal.
        if (auto d = std::dynamic_pointer_cast<Detail>(segue.destinationViewController()))
            d->record = std::any_cast<std::string>(segue.sender());
    }
    bool shouldPerformSegueWithIdentifier(const std::string&, const std::any&) override { return allow; }
};

struct StoryboardFixture : ::testing::Test {
    void SetUp() override {
        RunLoop::main().adoptCurrentThread();
        Log::setSink([this](std::string_view l) { logged.emplace_back(l); });
        // The initial screen has its own factory and no identifier; the others are looked up by
        // the identifiers listed here.
        Storyboard::registerStoryboard(
            "Mine", [] { return std::make_shared<NavigationController>(std::make_shared<Source>()); },
            {{"source", [] { return std::make_shared<Source>(); }},
             {"detail", [] { return std::make_shared<Detail>(); }}});
        Storyboard::registerSegue("Mine", "source", "showDetail", "detail", StoryboardSegue::Kind::Push);
        Storyboard::registerSegue("Mine", "source", "broken", "nowhere", StoryboardSegue::Kind::Modal);
    }
    void TearDown() override {
        // The sink captured the fixture's this pointer, so it has to go before the fixture is
        // destroyed.
        Log::setSink({});
        Storyboard::clearForTesting();
    }
    ManualClockScope clock;
    std::vector<std::string> logged;
};

TEST_F(StoryboardFixture, InstantiatesByNameAndRemembersOrigin) {
    auto sb = Storyboard::storyboardWithName("Mine");
    auto initial = sb->instantiateInitialViewController();
    ASSERT_TRUE(std::dynamic_pointer_cast<NavigationController>(initial));
    auto vc = sb->instantiateViewControllerWithIdentifier("detail");
    ASSERT_TRUE(std::dynamic_pointer_cast<Detail>(vc));
    EXPECT_EQ(vc->storyboard()->name(), "Mine");
    EXPECT_EQ(vc->storyboardIdentifier(), "detail");
    EXPECT_NE(vc, sb->instantiateViewControllerWithIdentifier("detail"));  // a fresh screen each time
}

TEST_F(StoryboardFixture, RegisteredScreensAreListedByBoardAndIdentifier) {
    Storyboard::registerController("Alpha", "only", [](const Json&) { return std::make_shared<Detail>(); });
    Storyboard::registerInitial("Initial", [] { return std::make_shared<Detail>(); });  // no identifier: not listed
    using Screens = std::vector<std::pair<std::string, std::string>>;
    // The list is ordered by board and then by identifier, not by registration: "detail" precedes
    // "source" although it was registered second.
    EXPECT_EQ(Storyboard::registeredScreens(), (Screens{{"Alpha", "only"}, {"Mine", "detail"}, {"Mine", "source"}}));
}

TEST_F(StoryboardFixture, UnknownNamesLogAndGiveNull) {
    EXPECT_EQ(Storyboard::storyboardWithName("Mine")->instantiateViewControllerWithIdentifier("Login"), nullptr);
    // An unregistered board name still yields an object to call; the failure shows only when a
    // screen is asked of it.
    EXPECT_EQ(Storyboard::storyboardWithName("Party")->instantiateViewControllerWithIdentifier("x"), nullptr);
    EXPECT_EQ(Storyboard::storyboardWithName("Party")->instantiateInitialViewController(), nullptr);
    // Stops the test here if too little was logged, because logged[0] is read next.
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ(logged[0], "Storyboard (Mine) doesn't contain a view controller with identifier 'Login'");
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "Storyboard (Party) doesn't contain a view controller with identifier 'x'"),
              logged.end());
}

TEST_F(StoryboardFixture, SegueLetsTheSourcePrepareThenPushes) {
    auto sb = Storyboard::storyboardWithName("Mine");
    // Made through the board rather than directly, so the controller knows the storyboard and
    // identifier its segues are registered under.
    auto source = std::dynamic_pointer_cast<Source>(sb->instantiateViewControllerWithIdentifier("source"));
    auto nav = std::make_shared<NavigationController>(source);
    auto window = std::make_shared<Window>();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();

    // Wrapped in std::string on purpose, to match the any_cast in prepareForSegue.
    EXPECT_TRUE(source->performSegueWithIdentifier("showDetail", std::string("A-17")));
    EXPECT_EQ(source->prepared, std::vector<std::string>{"showDetail"});
    auto detail = std::dynamic_pointer_cast<Detail>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->record, "A-17");

    // A refused user-triggered segue does nothing; unknown or broken segues log and stay.
    source->allow = false;
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(source->triggerSegueWithIdentifier("showDetail", std::string("x")));
    EXPECT_FALSE(source->performSegueWithIdentifier("nope"));
    EXPECT_FALSE(source->performSegueWithIdentifier("broken"));
    // After the pop only the source is left. A count of one shows that none of the three attempts
    // pushed a screen, and the next check that the modal one presented nothing.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(source->presentedViewController(), nullptr);
    EXPECT_NE(std::find_if(logged.begin(), logged.end(),
                           [](auto& l) { return l.find("has no segue with identifier 'nope'") != std::string::npos; }),
              logged.end());
}

}  // namespace
}  // namespace hv
