/*
 * Drives AgreementViewController with scripted server answers and checks the requests sent, the
 * session stored, the overlay texts and the screen left on top. A test scripts its answers, opens
 * the screen over a root page, calls submitRegister with 1 to accept or 0 to refuse, and settles
 * before it looks at the outcome. Accepting creates the account and then logs in with the same
 * password, while join-only mode posts to a different path and reports to a delegate.
 */
#include "account/AgreementViewController.h"

#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "account/AgreementViewControllerDelegate.h"
#include "core/records/User.h"
#include "platform/core/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"

namespace {

using hv::test::AppFixture;

constexpr const char* kInsert = "nau/insertUserInfo.action";
constexpr const char* kDoLogin = "login/doLogin.action";
constexpr const char* kUpdateDevice = "nau/welcomeService_updateUserDeviceWithUserNo.action";

// An accepted login with an empty joinUnionDate: the stored user must keep it as an empty string
// and not fail on a missing date.
const hv::Json kLoginOk = {
    {"loginSuccess", true},
    {"token", "tok-123"},
    {"ownToTestDept", "1"},
    {"loginUserInfo", {{"userNo", "A0003"}, {"userName", "陳志強"}, {"joinUnionDate", ""}}},
};

class AgreementViewControllerTest : public AppFixture {
protected:
    // Fills in what registration needs before the push, then puts the screen over a plain root.
    // With two pages on the stack, top() can tell staying on the agreement from going back.
    void open(bool joinOnly = false) {
        root = std::make_shared<hv::ViewController>();
        window = show(root);
        agreement = std::make_shared<AgreementViewController>();
        agreement->userNo = "A0003";
        agreement->userName = "陳志強";
        agreement->telphoneNo = "13898765432";
        agreement->password = "ENCRYPTED+/=";
        agreement->smsCode = "2468";
        agreement->isJoinOnly = joinOnly;
        root->navigationController()->pushViewController(agreement, false);
        settle();
    }
    bool overlayShows(const std::string& text) {
        auto texts = overlayTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    hv::ViewController* top() { return root->navigationController()->topViewController().get(); }

    std::shared_ptr<hv::ViewController> root;
    std::shared_ptr<AgreementViewController> agreement;
    std::shared_ptr<hv::Window> window;
};

TEST_F(AgreementViewControllerTest, AcceptCreatesAccountAndLogsIn) {
    std::vector<std::string> logged;
    // The sink captures the local vector by reference, so it has to be cleared again before the
    // test returns.
    hv::Log::setSink([&](std::string_view line) { logged.emplace_back(line); });
    answer(kInsert, hv::Json{{"success", true}});
    answer(kDoLogin, kLoginOk);
    open();
    agreement->submitRegister(1);
    settle();
    hv::Log::setSink({});

    auto insert = sent(kInsert);
    ASSERT_EQ(insert.size(), 1u);
    // The whole body is compared, so an extra or missing field fails too. "union" is true because
    // submitRegister got 1.
    EXPECT_EQ(*insert[0].json(), (hv::Json{{"userNo", "A0003"},
                                           {"userName", "陳志強"},
                                           {"telphoneNo", "13898765432"},
                                           {"password", "ENCRYPTED+/="},
                                           {"union", true},
                                           {"smsCode", "2468"}}));
    auto login = sent(kDoLogin);
    ASSERT_EQ(login.size(), 1u);
    auto params = *login[0].json();
    EXPECT_EQ(params["userNo"], "A0003");
    // The password is already encrypted when the screen receives it, so both requests carry the
    // same string unchanged.
    EXPECT_EQ(params["passwd"], "ENCRYPTED+/=");
    EXPECT_EQ(params["sysNo"], "vhb");
    for (const char* key : {"appName", "appVersion", "clientName", "clientMacAddress", "clientImeiNo", "clientOs"})
        EXPECT_TRUE(params.contains(key)) << key;
    EXPECT_FALSE(params.contains("iosDeviceToken"));

    auto& app = AppDelegate::shared();
    auto& defaults = hv::UserDefaults::standard();
    EXPECT_TRUE(app.isLogined());
    EXPECT_EQ(app.userNo, "A0003");
    EXPECT_TRUE(app.needReLoadAnnounceMenu);
    EXPECT_EQ(app.ownToTestDept, "1");
    EXPECT_EQ(defaults.stringForKey("inNetToken"), "tok-123");
    EXPECT_EQ(defaults.stringForKey("lastUserNo"), "A0003");
    auto user = User::stored();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userName, "陳志強");
    // The empty date of kLoginOk arrives in the record as it was sent.
    EXPECT_EQ(user->joinUnionDate, "");
    EXPECT_TRUE(overlayShows("登陸成功！"));
    // Without a device token nothing registers the device.
    EXPECT_TRUE(sent(kUpdateDevice).empty());
    // The registration parameters, the password and the code above all, stay out of the log.
    for (const auto& line : logged) {
        // Only the letters are searched for: the trailing "+/=" could be written in an escaped
        // form and would then hide a match on the full string.
        EXPECT_EQ(line.find("ENCRYPTED"), std::string::npos) << line;
        EXPECT_EQ(line.find("2468"), std::string::npos) << line;
    }
}

// The phone is tied to the new account with the session the automatic login began: the
// server ties a device to the session's own employee only. Its answer is logged.
TEST_F(AgreementViewControllerTest, DeviceTokenIsRegisteredAfterAutomaticLogin) {
    std::vector<std::string> logged;
    hv::Log::setSink([&](std::string_view line) { logged.emplace_back(line); });
    AppDelegate::shared().deviceToken = "dev-token";
    // An empty object is enough for a created account; the login follows without a "success"
    // field.
    answer(kInsert, hv::Json::object());
    answer(kDoLogin, kLoginOk);
    // The device update is scripted for GET and refused, which gives the test a failure to find in
    // the log.
    answer(kUpdateDevice, hv::Json{{"errormessage", "工號與登錄不符！"}}, 403, "GET");
    open();
    agreement->submitRegister(1);
    settle();
    hv::Log::setSink({});
    auto device = sent(kUpdateDevice);
    ASSERT_EQ(device.size(), 1u);
    // The update carries its values in the query, not in a body.
    EXPECT_EQ(device[0].query.at("deviceToken"), "dev-token");
    EXPECT_EQ(device[0].query.at("userNo"), "A0003");
    // This is the token from kLoginOk, so the update can only have gone out after the login was
    // adopted.
    EXPECT_EQ(device[0].header("token"), "tok-123");
    EXPECT_FALSE(sent(kDoLogin)[0].json()->contains("iosDeviceToken"));
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                            [](const std::string& line) { return line.starts_with("請求失敗："); }));
}

TEST_F(AgreementViewControllerTest, RefusedOrFailedLoginStoresNothing) {
    answer(kInsert, hv::Json::object());
    // The refusal sits in the body as loginSuccess false, after the account itself was created.
    answer(kDoLogin, hv::Json{{"loginSuccess", false}, {"loginMessage", "帳號已鎖定"}});
    open();
    agreement->submitRegister(1);
    settle();
    EXPECT_TRUE(overlayShows("帳號已鎖定"));
    EXPECT_FALSE(AppDelegate::shared().isLogined());
    EXPECT_FALSE(User::stored());
    EXPECT_FALSE(hv::UserDefaults::standard().stringForKey("inNetToken"));
    EXPECT_EQ(top(), agreement.get());
}

TEST_F(AgreementViewControllerTest, AccountCreationFailureStaysWithoutLogin) {
    // A failed creation ends the chain: its message is shown and doLogin is not called.
    answer(kInsert, hv::Json{{"errormessage", "該用戶已註冊！"}}, 552);
    open();
    agreement->submitRegister(1);
    settle();
    EXPECT_TRUE(overlayShows("該用戶已註冊！"));
    EXPECT_TRUE(sent(kDoLogin).empty());
    EXPECT_EQ(top(), agreement.get());
}

TEST_F(AgreementViewControllerTest, RefusingAsksFirst) {
    open();
    agreement->submitRegister(0);
    auto alerts = hv::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "拒絕加入工會");
    // The unsure button only closes the alert. The screen stays, and the next refusal asks again.
    ASSERT_TRUE(driver().tapAlertButton("不確定"));
    EXPECT_EQ(top(), agreement.get());

    agreement->submitRegister(0);
    ASSERT_TRUE(driver().tapAlertButton("確定"));
    settle();
    // Confirming the refusal goes back to the root without any request to create the account.
    EXPECT_TRUE(overlayShows("註冊失敗"));
    EXPECT_EQ(top(), root.get());
    EXPECT_TRUE(sent(kInsert).empty());
}

TEST_F(AgreementViewControllerTest, OfflineSendsNothing) {
    open();
    // The network goes down only after the screen is open, so that the submit alone meets it.
    setNetwork(0);
    agreement->submitRegister(1);
    settle();
    EXPECT_TRUE(overlayShows("網絡不給力"));
    EXPECT_TRUE(sent(kInsert).empty());
}

struct JoinDelegate : AgreementViewControllerDelegate {
    // Counts the calls, so that a delegate told twice would show up.
    int calls = 0;
    void dismissAgreementViewController() override { ++calls; }
};

TEST_F(AgreementViewControllerTest, JoinOnlyModeTellsTheDelegate) {
    // Joining needs a session: the request below must carry this token in its header.
    loginAs("A0001", "tok-9");
    auto joined = std::make_shared<JoinDelegate>();
    answer("au/joinUnion.action", hv::Json::object());
    open(true);
    agreement->delegate = joined;
    agreement->submitRegister(1);
    settle();
    EXPECT_EQ(joined->calls, 1);
    EXPECT_TRUE(overlayShows("恭喜，您已成為工會會員！"));
    // The local name hides the fixture's method, hence the call through this.
    auto sent = this->sent("au/joinUnion.action");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("token"), "tok-9");

    // In join-only mode a refusal goes back at once; no alert button has to be tapped as in
    // RefusingAsksFirst.
    agreement->submitRegister(0);
    settle();
    EXPECT_EQ(top(), root.get());
}

}  // namespace
