/*
 * Checks that the message settings screen shows whether notifications are on. Its labels are set
 * when the screen appears and are not updated while it stays up, so a change shows after the next
 * viewWillAppear.
 */
#include <gtest/gtest.h>

#include "news/messages/MessageSettingViewController.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "tests/fixtures/AppFixture.h"

namespace {

class MessageSettingTest : public hv::test::AppFixture {
protected:
    // The system version is shared by the whole process, so the "7.1" set by a test must not reach
    // the next one.
    ~MessageSettingTest() override { hv::Device::setSystemVersion("9.0"); }
};

TEST_F(MessageSettingTest, StateIsReadEachTimeTheScreenComesBack) {
    auto vc = std::make_shared<MessageSettingViewController>();
    auto window = show(vc);
    EXPECT_EQ(vc->messageLabel()->text(), MessageSettingViewController::kOffText);
    EXPECT_NE(vc->informLabel()->text().find("您將無法收到"), std::string::npos);

    hv::Application::shared().registerForRemoteNotifications();
    EXPECT_EQ(vc->messageLabel()->text(), MessageSettingViewController::kOffText);  // not while on screen
    vc->viewWillAppear(false);  // back on screen
    EXPECT_EQ(vc->messageLabel()->text(), MessageSettingViewController::kOnText);
    EXPECT_EQ(vc->informLabel()->text().find("您將無法收到"), std::string::npos);
}

// On 7.1 registering for remote notifications is not enough: the state stays off until
// notification types are enabled too.
TEST_F(MessageSettingTest, OlderSystemsGoByTheEnabledTypes) {
    hv::Device::setSystemVersion("7.1");
    hv::Application::shared().registerForRemoteNotifications();
    EXPECT_FALSE(MessageSettingViewController::notificationsOn());
    hv::Application::shared().registerUserNotificationSettings(7);
    EXPECT_TRUE(MessageSettingViewController::notificationsOn());
}

}  // namespace
