/*
 * Checks the parts that other screens use to get a user logged in: the gate that opens the login
 * screen and remembers where to resume, the adoption of a login answer, and a request that opens
 * the login when the session has ended. GatedPage plays the page in need of a login and sits at
 * the bottom of the navigation stack. Pushes and pops are read only after the main run loop has
 * been run until idle.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "account/LoginAnswer.h"
#include "account/LoginGate.h"
#include "account/LoginViewController.h"
#include "core/AppDelegate.h"
#include "core/BusyOverlay.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "tests/fixtures/AppFixture.h"

using namespace hv;

namespace {

// A page that needs a login: opens the gate and resumes the entry it remembered.
class GatedPage : public ViewController, public LoginViewControllerDelegate {
public:
    LoginGate gate;
    std::vector<std::string> resumed;
    // Leaves the login first and reads the entry afterwards, so the gate has to keep its entry
    // beyond the leaving.
    void backAndSkip(LoginViewController& login) override {
        LoginGate::leave(login);
        resumed.push_back(gate.entry());
    }
};

struct LoginBlocksTest : test::AppFixture {
    LoginBlocksTest() : AppFixture(modulesNamed({"ui", "account"})) {}
    void SetUp() override {
        page = std::make_shared<GatedPage>();
        window = show(page);
    }
    // Valid only after SetUp, where show() puts the page into a navigation controller.
    NavigationController& nav() { return *page->navigationController(); }
    std::shared_ptr<GatedPage> page;
    std::shared_ptr<Window> window;
};

TEST_F(LoginBlocksTest, TheGateOpensOneLoginScreenForThePageAndResumesItsEntry) {
    ASSERT_TRUE(page->gate.open(*page, "F"));
    RunLoop::main().runUntilIdle();
    auto login = std::dynamic_pointer_cast<LoginViewController>(nav().topViewController());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->storyboardIdentifier(), LoginViewController::kIdentifier);
    // The page has two base classes, and the login holds the delegate one; the cast gives the
    // pointer to that base for the comparison.
    EXPECT_EQ(login->delegate().get(), static_cast<LoginViewControllerDelegate*>(page.get()));
    EXPECT_EQ(page->gate.entry(), "F");

    // Called through the delegate, so that the page's own override does the leaving and the
    // recording.
    login->delegate()->backAndSkip(*login);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(nav().topViewController(), page);
    EXPECT_EQ(page->resumed, std::vector<std::string>{"F"});

    // The same screen serves the next opening, until the page asks for a fresh one.
    page->gate.open(*page, "M");
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(nav().topViewController(), login);
    // Leaves directly and not through the delegate, so nothing more is added to resumed.
    LoginGate::leave(*login);
    RunLoop::main().runUntilIdle();
    page->gate.renew();
    // The test still holds the old screen, so a new one cannot happen to get the same address.
    EXPECT_NE(page->gate.screen(*page), login);
    settle();  // the login screen's key request ends with the test
}

TEST_F(LoginBlocksTest, LeavingTouchesNothingWhenTheLoginIsNotOnTop) {
    // Makes the screen without pushing it, so the page is the only one on the stack and a careless
    // pop would have the wrong target.
    auto login = page->gate.screen(*page);
    LoginGate::leave(*login);  // never pushed
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(nav().viewControllers().size(), 1u);
    EXPECT_EQ(nav().topViewController(), page);
}

TEST_F(LoginBlocksTest, AnAcceptedLoginAnswerBecomesTheSessionARefusedOneOnlyItsMessage) {
    // A refusal returns false and shows loginMessage; neither the login flag nor the token is set.
    EXPECT_FALSE(LoginAnswer::adopt({{"loginSuccess", false}, {"loginMessage", "密碼錯誤"}}));
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"密碼錯誤"});
    EXPECT_FALSE(AppDelegate::shared().isLogined());
    EXPECT_FALSE(UserDefaults::standard().stringForKey("inNetToken"));

    // The last check compares the complete list of overlay texts, so the refusal's message has to
    // go first.
    ProgressOverlay::hideAllHUDsForView(nullptr, false);
    ASSERT_TRUE(LoginAnswer::adopt({{"loginSuccess", true},
                                    {"token", "T-1"},
                                    {"ownToTestDept", "1"},
                                    {"loginUserInfo", {{"userNo", "A0001"}, {"userName", "王小明"}}}}));
    auto& app = AppDelegate::shared();
    EXPECT_TRUE(app.isLogined());
    EXPECT_EQ(app.userNo, "A0001");
    EXPECT_EQ(app.ownToTestDept, "1");
    EXPECT_TRUE(app.needReLoadAnnounceMenu);
    EXPECT_EQ(UserDefaults::standard().stringForKey("inNetToken"), "T-1");
    EXPECT_EQ(UserDefaults::standard().stringForKey("lastUserNo"), "A0001");
    ASSERT_TRUE(User::stored());
    EXPECT_EQ(User::stored()->userName, "王小明");
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"登陸成功！"});
}

// Adopting a login hides no overlay but its own: another screen's busy overlay stays.
TEST_F(LoginBlocksTest, AnAcceptedLoginLeavesOtherScreensOverlaysAlone) {
    auto busy = BusyOverlay::make("加載中，請稍候。。。");
    // The overlay stays up while the ticket is open, that is, across the whole adoption until
    // end() below.
    auto ticket = busy->begin();
    // This answer has no ownToTestDept and is adopted all the same.
    ASSERT_TRUE(LoginAnswer::adopt({{"loginSuccess", true},
                                    {"token", "T-1"},
                                    {"loginUserInfo", {{"userNo", "A0001"}, {"userName", "王小明"}}}}));
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "加載中，請稍候。。。"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "登陸成功！"), texts.end());
    ticket->end();
}

TEST_F(LoginBlocksTest, AnOwnedSendCanOpenTheLoginWhenTheServerEndsTheSession) {
    loginAs("A0001");
    answer("au/x.action", {{"errormessage", "請重新登錄"}}, 550);
    // The page is given as the owner of the send, and the login appears on the page's own
    // navigation stack although its gate was not used. The callback is empty because the session's
    // end is what counts here.
    ServerRequest::post("au/x.action").loginOnExpiry().send(page.get(), [](const Json&) {});
    settle();
    // The answer is delivered by settle(); the loop then runs until idle so that the push is done
    // before the stack is read.
    RunLoop::main().runUntilIdle();
    EXPECT_FALSE(AppDelegate::shared().isLogined());
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(nav().topViewController()));
    settle();
}

}  // namespace
