/*
 * Checks the shared application object through launch, background and foreground changes, action
 * routing, and requests to the system. A delegate and a screen write into one log, so the order
 * between their callbacks can be compared directly. The application and the storyboard registry
 * outlive a single test, so the fixture resets the application before and after each one and
 * clears the registry at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace hv {
namespace {

class FirstScreen : public ViewController {
public:
    // Borrowed pointer, left null when a test does not follow appearance. The launch test points
    // it at the delegate's log to get one combined sequence.
    std::vector<std::string>* log = nullptr;
    std::string handled;
    void viewDidAppear(bool) override {
        if (log) log->push_back("appear");
    }
    bool handleAction(const std::string& action, Responder*) override {
        // Returning false leaves the action unhandled here, so an unknown name makes the whole
        // send fail.
        if (action != "done:") return false;
        handled = action;
        return true;
    }
};

class Delegate : public ApplicationDelegate {
public:
    std::vector<std::string> log;
    bool didFinishLaunching(Application&, const Json& options) override {
        // The window is looked at during the callback itself, so the text shows whether it existed
        // before launch returned.
        log.push_back(window ? "launch with window" : "launch");
        return true;
    }
    void didBecomeActive(Application&) override { log.push_back("active"); }
    void didEnterBackground(Application&) override { log.push_back("background"); }
    void willEnterForeground(Application&) override { log.push_back("foreground"); }
};

struct ApplicationFixture : ::testing::Test {
    // Other suites of this program may leave windows up: each test starts from none.
    void SetUp() override {
        RunLoop::main().adoptCurrentThread();
        Application::shared().resetForTesting();
    }
    void TearDown() override {
        Application::shared().resetForTesting();
        // The launch test registers a factory that captures its locals by reference. Those are
        // gone once the test body ends, so the registration must not survive into a later launch.
        Storyboard::clearForTesting();
    }
};

TEST_F(ApplicationFixture, LaunchBuildsTheMainWindowThenShowsIt) {
    auto delegate = std::make_shared<Delegate>();
    std::shared_ptr<FirstScreen> first;
    Storyboard::registerInitial("Main", [&] {
        first = std::make_shared<FirstScreen>();
        first->log = &delegate->log;
        return first;
    });
    auto& app = Application::shared();
    EXPECT_TRUE(app.launch(delegate, "Main"));
    // The window exists during the launch; its screen appears once the launch returns.
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"launch with window", "appear", "active"}));
    ASSERT_EQ(app.windows().size(), 1u);
    EXPECT_EQ(app.keyWindow(), delegate->window);
    EXPECT_EQ(delegate->window->rootViewController(), first);

    app.enterBackground();
    app.enterForeground();
    // Returning to the foreground reports "foreground" and then "active" again, while the screen
    // does not appear a second time.
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"launch with window", "appear", "active", "background",
                                                        "foreground", "active"}));
}

TEST_F(ApplicationFixture, UntargetedActionsTravelUpFromTheFirstResponder) {
    auto screen = std::make_shared<FirstScreen>();
    auto window = std::make_shared<Window>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    auto field = std::make_shared<TextField>(Rect(0, 0, 100, 30));
    // Placing the field under the screen's view first gives the action a path from the field up to
    // the controller.
    screen->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());

    auto& app = Application::shared();
    // A null target makes the search start at the first responder. The field does not handle
    // "done:", so it climbs to the screen, which stores the name.
    EXPECT_FALSE(app.sendAction("unknown:", nullptr, field.get()));
    EXPECT_TRUE(app.sendAction("done:", nullptr, field.get()));
    EXPECT_EQ(screen->handled, "done:");
}

TEST_F(ApplicationFixture, SystemServicesAreRecorded) {
    auto& app = Application::shared();
    EXPECT_TRUE(app.openURL("https://campus.example/install/app.plist"));
    // An empty address is refused and not recorded, so the count below stays at 1.
    EXPECT_FALSE(app.openURL(""));
    EXPECT_EQ(app.openedURLs().size(), 1u);
    app.registerForRemoteNotifications();
    EXPECT_TRUE(app.isRegisteredForRemoteNotifications());

    // Without a delegate a remote notification is still answered.
    std::optional<BackgroundFetchResult> result;
    app.receiveRemoteNotification(Json{{"aps", {{"badge", 5}}}}, [&](BackgroundFetchResult r) { result = r; });
    // The optional starts empty, so this also proves that the completion handler ran before
    // receiveRemoteNotification returned.
    EXPECT_EQ(result, BackgroundFetchResult::NoData);
}

}  // namespace
}  // namespace hv
