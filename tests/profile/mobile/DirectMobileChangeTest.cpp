#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/BusyOverlay.h"
#include "core/Navigator.h"
#include "core/records/User.h"
#include "platform/services/StandInSmsVerification.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CountdownButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "profile/mobile/DirectMobileChangeViewController.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {
namespace {

const char* kDirectChange = "au/changeTelphone.action";

class DirectMobileChangeTest : public AppFixture {
protected:
    void SetUp() override {
        service = StandInSmsVerification::installShared();
        service->registerApp("key", "secret");
        loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"mobilePhone", "13812345678"}});
        opener = std::make_shared<ViewController>();
        window = show(opener);
        // Wrap::Navigation puts the screen inside a navigation controller, so the controller is
        // looked up first and the screen is taken from its top.
        Navigator::present(*opener, "Mine", "updMobile", Json::object(), Navigator::Wrap::Navigation);
        settle();
        auto* nav = dynamic_cast<NavigationController*>(opener->navigationController()->presentedViewController());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use screen
        // without checking it for null.
        ASSERT_TRUE(nav);
        screen = std::dynamic_pointer_cast<DirectMobileChangeViewController>(nav->topViewController()->shared_from_this());
        ASSERT_TRUE(screen);
    }
    void TearDown() override { SmsVerification::install(nullptr); }
    std::string lastOverlay() const {
        auto texts = overlayTexts();
        return texts.empty() ? std::string() : texts.back();
    }
    // Runs several times on one screen, so both fields are cleared before typing. Its ASSERTs
    // return from this helper alone; callers wrap it in ASSERT_NO_FATAL_FAILURE to end the test as
    // well.
    void confirmWith(const std::string& code, const std::string& number) {
        driver().clear("smsCodeTxt");
        ASSERT_TRUE(driver().type("smsCodeTxt", code).ok);
        driver().clear("mobileTxt");
        ASSERT_TRUE(driver().type("mobileTxt", number).ok);
        ASSERT_TRUE(driver().tap("confirmBtn").ok);
        settle();
    }

    std::shared_ptr<StandInSmsVerification> service;
    std::shared_ptr<ViewController> opener;
    std::shared_ptr<DirectMobileChangeViewController> screen;
    std::shared_ptr<Window> window;
};

TEST_F(DirectMobileChangeTest, TheServiceCodeOfTheStoredNumberChangesItAndReplacesTheUser) {
    EXPECT_EQ(screen->phoneMsgLabel->text(), "請輸入 13812345678 收到的短信校驗碼");
    ASSERT_TRUE(driver().tap("phoneKeyBtn").ok);
    settle();
    EXPECT_EQ(lastOverlay(), "驗證碼已發送至手機！");
    EXPECT_EQ(screen->phoneKeyBtn->currentTitle(), "剩余60秒");
    // The code is read back from the service instead of being fixed, so the wrong code below is
    // chosen to differ from it: 0001 when the real one is 0000, otherwise 0000.
    const std::string code = service->codeSentTo("13812345678").value_or("");

    // A wrong code asks nothing of the server, and the busy mark goes.
    ASSERT_NO_FATAL_FAILURE(confirmWith(code == "0000" ? "0001" : "0000", "13800003333"));
    EXPECT_EQ(lastOverlay(), "468:驗證碼錯誤");
    EXPECT_TRUE(sent(kDirectChange).empty());
    EXPECT_EQ(BusyOverlay::of(screen.get(), "提交中，請稍候。。。")->running(), 0);

    // A refusal keeps the stored user.
    answer(kDirectChange, Json{{"errormessage", "該手機號已被使用！"}}, 552);
    ASSERT_NO_FATAL_FAILURE(confirmWith(code, "13800003333"));
    EXPECT_EQ(User::stored()->mobilePhone, "13812345678");
    EXPECT_EQ(sent(kDirectChange).at(0).json().value(), (Json{{"telphoneNo", "13800003333"}, {"smsCode", code}}));

    // The user in this reply replaces the stored one, and ownToTestDept ends up in AppDelegate.
    answer(kDirectChange, Json{{"loginUserInfo", {{"userNo", "A0001"}, {"userName", "王小明"}, {"mobilePhone", "13800003333"}}},
                               {"ownToTestDept", "0"}});
    ASSERT_NO_FATAL_FAILURE(confirmWith(code, "13800003333"));
    EXPECT_EQ(User::stored()->mobilePhone, "13800003333");
    EXPECT_EQ(AppDelegate::shared().ownToTestDept, "0");
    EXPECT_EQ(lastOverlay(), "修改電話成功！");
    EXPECT_FALSE(opener->navigationController()->presentedViewController());
}

TEST_F(DirectMobileChangeTest, AServiceRefusalIsShownAndTheButtonComesBack) {
    service->scriptSend(SmsVerificationError{477, "quota"});
    ASSERT_TRUE(driver().tap("phoneKeyBtn").ok);
    settle();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::visibleAlerts()[0]->message(), "状态码：477 ,错误描述：quota");
    // A refused send must not leave the button locked, or the user could not ask again.
    EXPECT_TRUE(screen->phoneKeyBtn->isEnabled());
}

TEST_F(DirectMobileChangeTest, BackLeavesWithoutAChangeAndKeepsTheStoredNumber) {
    // The number is typed but never confirmed, so leaving has to drop it.
    ASSERT_TRUE(driver().type("mobileTxt", "13800003333").ok);
    ASSERT_TRUE(driver().tap("返回").ok) << driver().screen();
    settle();
    EXPECT_FALSE(opener->navigationController()->presentedViewController());
    EXPECT_TRUE(sent(kDirectChange).empty());
    EXPECT_EQ(User::stored()->mobilePhone, "13812345678");
}

}  // namespace
}  // namespace hv::test
