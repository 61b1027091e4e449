#include "account/LoginViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/AppConfig.h"
#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/records/User.h"
#include "platform/core/Log.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/StandInSmsVerification.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/CountdownButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/TestKeyPair.h"

namespace {

using hv::test::AppFixture;

constexpr const char* kPk = "login/queryPk.action";
constexpr const char* kLoginDevice = "login/validUserDevice.action";
constexpr const char* kLoginSmsCode = "nau/querySmsCode.action";
constexpr const char* kLoginPath = "login/doLogin.action";

// The date carries a time of day, which the stored user is expected to lose.
const hv::Json kUserInfo = {{"userNo", "A0001"}, {"userName", "王小明"}, {"joinUnionDate", "2015-03-01T00:00:00"}};

// A screen that opens the login; `resumes` says whether it implements backAndSkip.
class Opener : public hv::ViewController, public LoginViewControllerDelegate {
public:
    // Stays 0 in this class, which does not override backAndSkip; only ResumingOpener counts it
    // up.
    int resumed = 0;
};
class ResumingOpener : public Opener {
public:
    // Pops the login itself, without animation, because a delegate that resumes is in charge of
    // the leaving.
    void backAndSkip(LoginViewController& login) override {
        ++resumed;
        if (auto* nav = login.navigationController()) nav->popViewControllerAnimated(false);
    }
};

class LoginViewControllerTest : public AppFixture {
protected:
    // Only the modules under test.
    LoginViewControllerTest() : AppFixture(modulesNamed({"ui", "account"})) {}

protected:
    void SetUp() override {
        // The public key has to be scripted before open(), since the screen fetches it on
        // appearing.
        answer(kPk, hv::Json{{"pk", keys.publicKeyBase64()}});
        sms = hv::StandInSmsVerification::installShared();
        sms->registerApp("key", "secret");
        // The sink captures the fixture, so TearDown must remove it before the fixture is
        // destroyed.
        hv::Log::setSink([this](std::string_view line) { log += std::string(line) + "\n"; });
    }
    // Undoes what outlives a test in the process: the log sink, the installed text-message service
    // and the environment variable set by production().
    void TearDown() override {
        hv::Log::setSink({});
        hv::SmsVerification::install(nullptr);
        unsetenv("HV_PRODUCTION_HOST");
    }

    // Opens the login over `opener` the way the pages do it.
    void open(std::shared_ptr<Opener> opener = std::make_shared<Opener>(), bool asDelegate = true) {
        // Each call replaces the opener, the window and the login, so loops can start every case
        // with a new screen.
        this->opener = opener;
        window = show(opener);
        login = std::dynamic_pointer_cast<LoginViewController>(
            hv::Storyboard::storyboardWithName("Mine")->instantiateViewControllerWithIdentifier("Login"));
        // A fatal assertion leaves only this helper, so callers wrap open() in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(login);
        // With asDelegate false the login has no delegate and has to find its own way back.
        if (asDelegate) login->setDelegate(std::static_pointer_cast<LoginViewControllerDelegate>(opener));
        opener->navigationController()->pushViewController(login, false);
        settle();
    }
    // The server address counts as the production server (or not).
    void production(bool yes) {
        // The setting takes effect through the reload; changing the environment alone would leave
        // the configuration as it was.
        setenv("HV_PRODUCTION_HOST", yes ? "127.0.0.1" : "campus.example", 1);
        AppConfig::reload();
    }
    // Sets the texts directly, without the editing events that the driver's type() goes through.
    void fill(const std::string& userNo, const std::string& password) {
        login->userNameField->setText(userNo);
        login->passwordField->setText(password);
    }
    // The settle covers the device check and, where it is reached, the login that follows it.
    void pressLogin() {
        ASSERT_TRUE(driver().tap("loginBtn").ok) << driver().screen();
        settle();
    }
    bool overlayShows(const std::string& text) {
        auto texts = overlayTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    void answerLogin(const hv::Json& body, int status = 200) { answer(kLoginPath, body, status); }
    // Parses the newest login request, so it can be used after several attempts. It gives a null
    // value when no login was sent or its body is not JSON.
    hv::Json loginBody() {
        auto requests = sent(kLoginPath);
        if (requests.empty()) return nullptr;
        return hv::parseJson(requests.back().body).value_or(hv::Json());
    }
    hv::ViewController* top() { return opener->navigationController()->topViewController().get(); }

    // The app receives the public half through kPk; the test decrypts with the private half to see
    // what was really sent.
    hv::test::TestKeyPair keys;
    std::shared_ptr<hv::StandInSmsVerification> sms;
    std::shared_ptr<Opener> opener;
    std::shared_ptr<LoginViewController> login;
    std::shared_ptr<hv::Window> window;
    std::string log;
};

const hv::Json kSuccess = {{"loginSuccess", true},
                           {"token", "session-token-1"},
                           {"ownToTestDept", "1"},
                           {"loginUserInfo", kUserInfo}};

TEST_F(LoginViewControllerTest, SendsTheTrimmedNumberAndTheEncryptedPassword) {
    // Runs once without and once with a device token, since the token's field must be absent, not
    // empty, when there is none.
    for (bool withDeviceToken : {false, true}) {
        SCOPED_TRACE(withDeviceToken ? "device token held" : "no device token");
        // Drops the requests of the pass before, so that the counts of one below hold for each
        // pass.
        server().clearRequests();
        AppDelegate::shared().deviceToken = withDeviceToken ? std::optional<std::string>("ab12 cd34") : std::nullopt;
        answer(kLoginDevice, hv::Json{{"deviceValid", true}});
        // The login is refused so that the second pass starts without a session, too.
        answerLogin(hv::Json{{"loginSuccess", false}, {"loginMessage", "x"}});
        ASSERT_NO_FATAL_FAILURE(open());
        // Typed with spaces and in lower case: "  a0001 " has to come out as "A0001", both in the
        // field and in the requests.
        ASSERT_TRUE(driver().type(login->userNameField, "  a0001 ").ok);
        // The two umlauts tell the encodings apart: these 10 characters are 10 bytes in ISO
        // Latin-1 but 12 in UTF-8.
        ASSERT_TRUE(driver().type(login->passwordField, "Pässwörd 1").ok);
        ASSERT_NO_FATAL_FAILURE(pressLogin());

        // Ending the edit writes the number back as it is sent.
        EXPECT_EQ(login->userNameField->text(), "A0001");
        auto device = sent(kLoginDevice);
        ASSERT_EQ(device.size(), 1u);
        auto deviceBody = *hv::parseJson(device[0].body);
        EXPECT_EQ(deviceBody["userNo"], "A0001");
        EXPECT_EQ(deviceBody["clientImeiNo"], hv::Device::identifierForVendor());
        EXPECT_EQ(device[0].header("x-requested-with"), "XMLHttpRequest");

        auto requests = sent(kLoginPath);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].header("x-requested-with"), "XMLHttpRequest");
        // No session exists yet, so the login must go without a token header.
        EXPECT_FALSE(requests[0].header("token").has_value());
        auto body = loginBody();
        EXPECT_EQ(body["userNo"], "A0001");
        // Decrypting gives the exact bytes that were encrypted, and they must be the Latin-1 form.
        EXPECT_EQ(keys.decryptBase64(body["passwd"].get<std::string>()), hv::Text::toLatin1("Pässwörd 1"));
        EXPECT_EQ(body["sysNo"], "vhb");
        for (const char* key : {"appName", "appVersion", "clientName", "clientMacAddress", "clientImeiNo", "clientOs"})
            EXPECT_TRUE(body.contains(key)) << key;
        EXPECT_EQ(body.contains("iosDeviceToken"), withDeviceToken);
        if (withDeviceToken) {
            EXPECT_EQ(body["iosDeviceToken"], "ab12 cd34");
        }
        // Nothing secret reaches the log.
        EXPECT_EQ(log.find("Pässwörd"), std::string::npos);
        // The encrypted form is kept out of the log as well, not just the typed one.
        EXPECT_EQ(log.find(body["passwd"].get<std::string>()), std::string::npos);
    }
}

// The device check carries the number and the device only, on any server: the password
// goes with the login alone, where a wrong one is one failure.
TEST_F(LoginViewControllerTest, TheDeviceCheckCarriesNoPassword) {
    for (bool onProduction : {false, true}) {
        SCOPED_TRACE(onProduction ? "the production server" : "a test server");
        server().clearRequests();
        // Set before the screen opens and again in each pass, as the two passes differ only in
        // this.
        production(onProduction);
        answer(kLoginDevice, hv::Json{{"deviceValid", true}});
        answerLogin(hv::Json{{"loginSuccess", false}, {"loginMessage", "工號或密碼錯誤！"}});
        ASSERT_NO_FATAL_FAILURE(open());
        fill("a0001", "wrong001");
        ASSERT_NO_FATAL_FAILURE(pressLogin());
        auto device = sent(kLoginDevice);
        ASSERT_EQ(device.size(), 1u);
        // Comparing the whole body makes any additional field fail the test, a password under
        // another name included.
        EXPECT_EQ(hv::parseJson(device[0].body).value_or(hv::Json()),
                  (hv::Json{{"userNo", "A0001"}, {"clientImeiNo", hv::Device::identifierForVendor()}}));
        // The device counts as valid in both passes, so the wrong password reaches the login and
        // is refused there.
        ASSERT_EQ(sent(kLoginPath).size(), 1u);
        EXPECT_TRUE(overlayShows("工號或密碼錯誤！"));
    }
}

TEST_F(LoginViewControllerTest, SuccessStoresTheSessionAndPops) {
    answer(kLoginDevice, hv::Json{{"deviceValid", true}});
    answerLogin(kSuccess);
    // Opened without a delegate, so the screen has to pop itself after the success.
    ASSERT_NO_FATAL_FAILURE(open(std::make_shared<Opener>(), false));
    fill("A0001", "demo1234");
    ASSERT_NO_FATAL_FAILURE(pressLogin());

    auto& app = AppDelegate::shared();
    auto& defaults = hv::UserDefaults::standard();
    EXPECT_EQ(defaults.stringForKey("inNetToken"), "session-token-1");
    EXPECT_EQ(defaults.stringForKey("lastUserNo"), "A0001");
    auto user = User::stored();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userNo, "A0001");
    // The stored date is "2015-03-01", the part before the "T" of kUserInfo's value.
    EXPECT_EQ(user->joinUnionDate, "2015-03-01");
    EXPECT_EQ(app.userNo, "A0001");
    EXPECT_TRUE(app.isLogined());
    EXPECT_TRUE(app.needReLoadAnnounceMenu);
    EXPECT_EQ(app.ownToTestDept, "1");
    EXPECT_TRUE(overlayShows("登陸成功！"));
    // The return is checked after one second on the test clock, while the success overlay is
    // checked before time moves on.
    clock().advance(hv::Seconds(1));
    EXPECT_EQ(top(), opener.get());
    EXPECT_EQ(log.find("session-token-1"), std::string::npos);

    // The next visit offers the last number and an empty password.
    opener->navigationController()->pushViewController(login, false);
    settle();
    EXPECT_EQ(login->userNameField->text(), "A0001");
    EXPECT_EQ(login->passwordField->text(), "");
}

TEST_F(LoginViewControllerTest, RefusedOrFailedLoginStoresNothing) {
    // The refused case carries a token that must not be stored. The 500 has no message and falls
    // back to the general text; the 551 shows the server's own.
    struct Case {
        const char* name;
        hv::Json reply;
        int status;
        std::string message;
    } cases[] = {
        {"refused", {{"loginSuccess", false}, {"loginMessage", "工號或密碼錯誤！"}, {"token", "t"}}, 200, "工號或密碼錯誤！"},
        {"server error", hv::Json::object(), 500, "未知異常！"},
        {"server message", {{"errormessage", "系統維護中"}}, 551, "系統維護中"},
    };
    // A valid device lets every case get as far as the login answer.
    answer(kLoginDevice, hv::Json{{"deviceValid", true}});
    ASSERT_NO_FATAL_FAILURE(open());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerLogin(c.reply, c.status);
        fill("A0001", "demo1234");
        ASSERT_NO_FATAL_FAILURE(pressLogin());
        EXPECT_TRUE(overlayShows(c.message));
        // Neither the token nor the last number may be left behind, or the next start would find
        // traces of a login that failed.
        EXPECT_FALSE(hv::UserDefaults::standard().stringForKey("inNetToken"));
        EXPECT_FALSE(hv::UserDefaults::standard().stringForKey("lastUserNo"));
        EXPECT_FALSE(User::stored());
        EXPECT_FALSE(AppDelegate::shared().isLogined());
        EXPECT_EQ(top(), login.get());
        EXPECT_EQ(opener->resumed, 0);
    }
}

TEST_F(LoginViewControllerTest, ARefusalUnderAKeyTheServerNoLongerHoldsIsTriedAgainWithTheNewKey) {
    answer(kLoginDevice, hv::Json{{"deviceValid", true}});
    ASSERT_NO_FATAL_FAILURE(open(std::make_shared<Opener>(), false));  // the screen keeps the key it fetched on appearing
    // The server restarts with a new key: only passwords under that key decrypt.
    hv::test::TestKeyPair restarted;
    // Scripted after open(), so the screen still holds the first key while the server already
    // expects the second.
    answer(kPk, hv::Json{{"pk", restarted.publicKeyBase64()}});
    // The answer depends on the request: the password is decrypted with the new key, and only a
    // correct one gets the success reply.
    server().answer("POST", "/vlhb/" + std::string(kLoginPath), [&restarted](const hv::test::RecordedRequest& r) {
        auto body = hv::parseJson(r.body).value_or(hv::Json::object());
        // Compared with an optional, so a password that cannot be decrypted counts as wrong and
        // does not raise an error.
        bool right = restarted.decryptBase64(hv::jsonText(body, "passwd")) == std::optional<std::string>("demo1234");
        hv::Json reply = right ? kSuccess : hv::Json{{"loginSuccess", false}, {"loginMessage", "工號或密碼錯誤！"}};
        hv::test::FakeResponse response;
        response.body = reply.dump();
        return response;
    });
    fill("A0001", "demo1234");
    ASSERT_NO_FATAL_FAILURE(pressLogin());
    settle();
    // Two requests: the first under the old key is refused, the second under the newly fetched key
    // is accepted. The first refusal must not be shown, as the password was right.
    EXPECT_EQ(sent(kLoginPath).size(), 2u);
    EXPECT_FALSE(overlayShows("工號或密碼錯誤！"));
    EXPECT_TRUE(AppDelegate::shared().isLogined());
    clock().advance(hv::Seconds(1));
    ASSERT_EQ(top(), opener.get());

    // A wrong password under the current key is refused once, with the server's message.
    AppDelegate::shared().logOutLocally();
    // From here on only the second visit's requests count. Appearing again fetches the current
    // key, so a refusal is now about the password.
    server().clearRequests();
    opener->navigationController()->pushViewController(login, false);
    settle();
    fill("A0001", "wrong-password");
    ASSERT_NO_FATAL_FAILURE(pressLogin());
    settle();
    // One request only: with the key unchanged, sending the same password again could not help.
    EXPECT_EQ(sent(kLoginPath).size(), 1u);
    EXPECT_TRUE(overlayShows("工號或密碼錯誤！"));
    EXPECT_FALSE(AppDelegate::shared().isLogined());
}

TEST_F(LoginViewControllerTest, RefusalsSendNothing) {
    // Each case breaks one condition for sending and leaves the others in order. A number of
    // spaces counts as empty after trimming, and a password of 118 characters is refused as too
    // long.
    struct Case {
        const char* name;
        std::string userNo, password;
        int network;
        bool keyAvailable;
        std::string message;
    } cases[] = {
        {"no network", "A0001", "demo1234", 0, true, "網絡不給力！"},
        {"empty number", "   ", "demo1234", 2, true, "請填寫好工號和密碼再登陸！"},
        {"empty password", "A0001", "", 2, true, "請填寫好工號和密碼再登陸！"},
        {"no key", "A0001", "demo1234", 2, false, "未能獲得公鑰，無法登陸！"},
        // Outside ISO Latin-1 the password cannot be encrypted: refused, never sent empty.
        {"password not Latin-1", "A0001", "密碼1234", 2, true, "密碼含有無法加密的字符或過長，請修改後再登陸！"},
        {"password too long", "A0001", std::string(118, 'x'), 2, true, "密碼含有無法加密的字符或過長，請修改後再登陸！"},
    };
    answer(kLoginDevice, hv::Json{{"deviceValid", true}});
    // The server would accept a login, so a request sent by mistake would also show as a session.
    answerLogin(kSuccess);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key answer is chosen before open() because the screen asks for the key when it
        // appears.
        if (c.keyAvailable) {
            answer(kPk, hv::Json{{"pk", keys.publicKeyBase64()}});
        } else {
            answer(kPk, hv::Json{{"errormessage", "no key"}}, 500);
        }
        // The network is up while the screen opens, so that the key arrives; otherwise the
        // no-network case could fail for want of a key. It also undoes the setting of the case
        // before.
        setNetwork(2);
        ASSERT_NO_FATAL_FAILURE(open());
        setNetwork(c.network);
        fill(c.userNo, c.password);
        ASSERT_NO_FATAL_FAILURE(pressLogin());
        EXPECT_TRUE(overlayShows(c.message)) << driver().screen();
        // No case sends a login, so the record needs no clearing between passes.
        EXPECT_TRUE(sent(kLoginPath).empty());
        EXPECT_FALSE(AppDelegate::shared().isLogined());
    }
}

TEST_F(LoginViewControllerTest, TheDeviceCheckCountsOnlyOnTheProductionServer) {
    // On a test host even a plain "not valid" lets the login go on. On production an answer
    // without deviceValid is treated like false, so the code is asked for.
    struct Case {
        const char* name;
        bool production;
        hv::Json reply;
        bool smsAsked;
    } cases[] = {
        {"test host, unrecognised device", false, {{"deviceValid", false}, {"telphone", "13812345678"}}, false},
        {"production, known device", true, {{"deviceValid", true}}, false},
        {"production, unrecognised device", true, {{"deviceValid", false}, {"telphone", "13812345678"}}, true},
        {"production, no answer on the device", true, {{"telphone", "13812345678"}}, true},
    };
    answerLogin(kSuccess);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearRequests();
        // An earlier case may have logged in, and the next one has to start without a session.
        AppDelegate::shared().setLogined(false);
        production(c.production);
        answer(kLoginDevice, c.reply);
        ASSERT_NO_FATAL_FAILURE(open());
        // The code row stays hidden until the device check has been answered.
        EXPECT_TRUE(login->isSmsRowHidden());
        fill("A0001", "demo1234");
        ASSERT_NO_FATAL_FAILURE(pressLogin());
        // deviceValid() is the screen's verdict, not the server's field: in the first case the
        // server says false and this is still true.
        EXPECT_EQ(login->deviceValid(), !c.smsAsked);
        EXPECT_EQ(login->isSmsRowHidden(), !c.smsAsked);
        EXPECT_EQ(sent(kLoginPath).size(), c.smsAsked ? 0u : 1u);
        if (c.smsAsked) {
            EXPECT_TRUE(overlayShows("請輸入驗證碼後再登陸！"));
            // The first three and the last four digits stay, and the middle becomes four
            // asterisks: 13812345678 gives 138****5678.
            EXPECT_EQ(login->telephoneNoLabel->text(), "驗證碼將發送至手機：138****5678");
            // The login button moves down to make room for the code row, and keeps its compact
            // place otherwise.
            EXPECT_EQ(login->loginBtnConstraint.constant(), LoginViewController::kButtonTopWithSms);
        } else {
            EXPECT_EQ(login->loginBtnConstraint.constant(), LoginViewController::kButtonTopCompact);
        }
    }
}

TEST_F(LoginViewControllerTest, DeviceCheckFailureGoesThroughTheSharedHandler) {
    production(true);
    // A failed check is no verdict on the device: its message is shown, but neither the code row
    // appears nor the login goes out.
    answer(kLoginDevice, hv::Json{{"errormessage", "設備校驗失敗"}}, 551);
    ASSERT_NO_FATAL_FAILURE(open());
    fill("A0001", "demo1234");
    ASSERT_NO_FATAL_FAILURE(pressLogin());
    EXPECT_TRUE(overlayShows("設備校驗失敗"));
    EXPECT_TRUE(login->isSmsRowHidden());
    EXPECT_FALSE(login->userNameField->isFirstResponder());
    EXPECT_TRUE(sent(kLoginPath).empty());
}

TEST_F(LoginViewControllerTest, CodeRouteAndMaskFollowTheNumberOnFile) {
    // The route depends on the leading digits, and 134 needs a fourth: 13491234567 goes through
    // the service, 13412345678 through the server. The ten-digit 1531234567 is too short for the
    // mask and appears in full, yet its 153 still selects the service.
    struct Case {
        std::string number;
        bool clientRoute;
        std::string shown;
    } cases[] = {
        {"13312345678", true, "133****5678"},  {"13491234567", true, "134****4567"},
        {"15312345678", true, "153****5678"},  {"18012345678", true, "180****5678"},
        {"18112345678", true, "181****5678"},  {"18912345678", true, "189****5678"},
        {"13812345678", false, "138****5678"}, {"1531234567", true, "1531234567"},
        {"13412345678", false, "134****5678"},
    };
    production(true);
    answer(kLoginSmsCode, hv::Json{{"smsCode", MixUtil::md532("4321")}, {"sendValidType", 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        server().clearRequests();
        int sendsBefore = sms->sendCount();
        answer(kLoginDevice, hv::Json{{"deviceValid", false}, {"telphone", c.number}});
        ASSERT_NO_FATAL_FAILURE(open());
        fill("A0001", "demo1234");
        ASSERT_NO_FATAL_FAILURE(pressLogin());
        EXPECT_EQ(login->telephoneNoLabel->text(), "驗證碼將發送至手機：" + c.shown);
        ASSERT_TRUE(driver().tap("smsCodeBtn").ok);
        settle();
        // Read after the code button was tapped, together with the traces of the route taken: one
        // send by the service or one request to the server, not both.
        EXPECT_EQ(login->isTelecomPhone(), c.clientRoute);
        EXPECT_EQ(sms->sendCount() - sendsBefore, c.clientRoute ? 1 : 0);
        auto requests = sent(kLoginSmsCode);
        ASSERT_EQ(requests.size(), c.clientRoute ? 0u : 1u);
        if (!c.clientRoute) {
            auto body = *hv::parseJson(requests[0].body);
            EXPECT_EQ(body["userNo"], "A0001");
            // The server gets the full number; the mask is for the label only.
            EXPECT_EQ(body["telphone"], c.number);
        }
    }
}

TEST_F(LoginViewControllerTest, ServerRouteComparesTheDigestAndCountsDown) {
    production(true);
    answer(kLoginDevice, hv::Json{{"deviceValid", false}, {"telphone", "13812345678"}});
    answerLogin(kSuccess);
    ASSERT_NO_FATAL_FAILURE(open());
    fill("A0001", "demo1234");
    ASSERT_NO_FATAL_FAILURE(pressLogin());

    // Without a code asked for, nothing matches.
    login->smsCodeTxt->setText("4321");
    // Called directly, with a code typed but none asked for: an absent digest must not pass as a
    // match.
    login->loginSubmit();
    EXPECT_TRUE(overlayShows("驗證碼輸入有誤！"));

    // The server hands out the digest of "4321", not the code itself. With sendValidType 1 and an
    // address, the message names the mailbox.
    answer(kLoginSmsCode, hv::Json{{"smsCode", MixUtil::md532("4321")}, {"sendValidType", 1}, {"validMail", "a@b.c"}});
    ASSERT_TRUE(driver().tap("smsCodeBtn").ok);
    settle();
    EXPECT_TRUE(overlayShows("驗證碼已發送至您 a@b.c 的郵箱，敬請查收！"));
    EXPECT_EQ(login->smsCodeBtn->currentTitle(), "剩余60秒");
    EXPECT_FALSE(login->smsCodeBtn->isEnabled());
    // After 59 of the 60 seconds the title shows one left; the next second ends the count, changes
    // the title and enables the button again.
    clock().advance(hv::Seconds(59));
    EXPECT_EQ(login->smsCodeBtn->currentTitle(), "剩余1秒");
    clock().advance(hv::Seconds(1));
    EXPECT_EQ(login->smsCodeBtn->currentTitle(), "点击重新获取");
    EXPECT_TRUE(login->smsCodeBtn->isEnabled());

    // A wrong code is caught on the screen by its digest, so no login request goes out.
    login->smsCodeTxt->setText("1111");
    ASSERT_NO_FATAL_FAILURE(pressLogin());
    EXPECT_TRUE(overlayShows("驗證碼輸入有誤！"));
    EXPECT_TRUE(sent(kLoginPath).empty());
    // The digest of this code equals the one received, and the login is sent once.
    login->smsCodeTxt->setText("4321");
    ASSERT_NO_FATAL_FAILURE(pressLogin());
    EXPECT_EQ(sent(kLoginPath).size(), 1u);
    EXPECT_TRUE(AppDelegate::shared().isLogined());
}

// A server that keeps its codes to itself sends no digest: the typed code goes with the
// login, and the server's answer decides.
TEST_F(LoginViewControllerTest, WithoutADigestTheServerChecksTheTypedCode) {
    production(true);
    answer(kLoginDevice, hv::Json{{"deviceValid", false}, {"telphone", "13812345678"}});
    answerLogin(hv::Json{{"loginSuccess", false}, {"loginMessage", "驗證碼輸入有誤！"}});
    ASSERT_NO_FATAL_FAILURE(open());
    // Typed by element name, as a user would do it, and not set through fill().
    ASSERT_TRUE(driver().type("userNameField", "A0001"));
    ASSERT_TRUE(driver().type("passwordField", "demo1234"));
    ASSERT_NO_FATAL_FAILURE(pressLogin());
    // No smsCode in this answer, so the screen has nothing to compare the typed code with.
    answer(kLoginSmsCode, hv::Json{{"sendValidType", 0}, {"validMail", ""}});
    ASSERT_TRUE(driver().tap("smsCodeBtn").ok);
    settle();
    ASSERT_TRUE(driver().type("smsCodeTxt", "1357"));
    ASSERT_NO_FATAL_FAILURE(pressLogin());
    // The code travels in the login body because the server has to judge it.
    EXPECT_EQ(hv::jsonText(loginBody(), "smsCode"), "1357");
    EXPECT_TRUE(overlayShows("驗證碼輸入有誤！"));
    EXPECT_FALSE(AppDelegate::shared().isLogined());

    answerLogin(kSuccess);
    // Emptied first so that the field holds just the second code. No new code is requested; the
    // typed one is simply sent with the next login.
    ASSERT_TRUE(driver().clear("smsCodeTxt"));
    ASSERT_TRUE(driver().type("smsCodeTxt", "2468"));
    ASSERT_NO_FATAL_FAILURE(pressLogin());
    EXPECT_EQ(hv::jsonText(loginBody(), "smsCode"), "2468");
    EXPECT_TRUE(AppDelegate::shared().isLogined());
}

// A code asked of the text-message service, or checked by it: the busy overlay goes when
// the login leaves before the service answers.
TEST_F(LoginViewControllerTest, TheCodeOverlaysEndWhenTheLoginLeavesBeforeTheService) {
    production(true);
    answer(kLoginDevice, hv::Json{{"deviceValid", false}, {"telphone", "18912345678"}});
    // Both cases use a number of the service's route. The first leaves while a code is being
    // requested, the second while one is being checked.
    struct Case {
        const char* busy;
        bool codeSentFirst;  // checking a code needs one sent
    } cases[] = {{"驗證碼獲取中...", false}, {"驗證碼校驗中...", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.busy);
        ASSERT_NO_FATAL_FAILURE(open());
        fill("A0001", "demo1234");
        ASSERT_NO_FATAL_FAILURE(pressLogin());
        if (c.codeSentFirst) {
            ASSERT_TRUE(driver().tap("smsCodeBtn").ok);
            settle();
            clock().advance(hv::Seconds(3));
            // Makes sure that the service is in charge, since on the server's route there would be
            // no check to wait for.
            ASSERT_TRUE(login->isTelecomPhone());
        }
        login->smsCodeTxt->setText("1234");
        // The check goes out once the device check (a request of its own) is answered.
        if (c.codeSentFirst) login->loginSubmit();
        else ASSERT_TRUE(driver().tap("smsCodeBtn").ok) << driver().screen();
        // Checked without settling, so the service's answer is still to come when the screen goes.
        ASSERT_TRUE(overlayShows(c.busy));
        // Once the stack and the fixture let go, nothing may keep the screen alive, a waiting
        // callback included; the weak pointer shows it.
        std::weak_ptr<LoginViewController> gone = login;
        opener->navigationController()->popViewControllerAnimated(false);
        login.reset();
        ASSERT_TRUE(gone.expired());
        // Lets the late answer arrive with the login already destroyed; the overlay has to be gone
        // by then.
        settle();
        clock().advance(hv::Seconds(1));
        EXPECT_FALSE(overlayShows(c.busy));
    }
}

TEST_F(LoginViewControllerTest, ServerRouteFailureEnablesTheButton) {
    production(true);
    answer(kLoginDevice, hv::Json{{"deviceValid", false}, {"telphone", "13812345678"}});
    answer(kLoginSmsCode, hv::Json{{"errormessage", "發送過於頻繁"}}, 551);
    ASSERT_NO_FATAL_FAILURE(open());
    fill("A0001", "demo1234");
    ASSERT_NO_FATAL_FAILURE(pressLogin());
    ASSERT_TRUE(driver().tap("smsCodeBtn").ok);
    settle();
    EXPECT_TRUE(overlayShows("發送過於頻繁"));
    // A failed request must not start the countdown, or the user would wait a minute for a code
    // that was never sent.
    EXPECT_TRUE(login->smsCodeBtn->isEnabled());
    EXPECT_FALSE(login->smsCodeBtn->isCounting());
}

TEST_F(LoginViewControllerTest, NoNumberOnFileAsksForCustomerService) {
    production(true);
    // The answer has neither a valid device nor a number, so the code row appears with nothing
    // after the colon.
    answer(kLoginDevice, hv::Json{{"deviceValid", false}});
    ASSERT_NO_FATAL_FAILURE(open());
    fill("A0001", "demo1234");
    ASSERT_NO_FATAL_FAILURE(pressLogin());
    EXPECT_EQ(login->telephoneNoLabel->text(), "驗證碼將發送至手機：");
    ASSERT_TRUE(driver().tap("smsCodeBtn").ok);
    settle();
    EXPECT_TRUE(overlayShows("請先聯繫客服維護手機號才能獲取驗證碼！"));
    // Without a number neither route may be tried, so both the server's requests and the service's
    // sends are checked.
    EXPECT_TRUE(sent(kLoginSmsCode).empty());
    EXPECT_EQ(sms->sendCount(), 0);
}

TEST_F(LoginViewControllerTest, ClientRouteSendsAndCommitsThroughTheService) {
    production(true);
    answer(kLoginDevice, hv::Json{{"deviceValid", false}, {"telphone", "13312345678"}});
    answerLogin(kSuccess);
    ASSERT_NO_FATAL_FAILURE(open());
    fill("A0001", "demo1234");
    ASSERT_NO_FATAL_FAILURE(pressLogin());

    // The service is scripted to fail, and its code 477 and text must both appear in the alert.
    sms->scriptSend(hv::SmsVerificationError{477, "超過發送次數"});
    ASSERT_TRUE(driver().tap("smsCodeBtn").ok);
    settle();
    auto alerts = hv::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "短信服務");
    EXPECT_EQ(alerts[0]->message(), "状态码：477 ,错误描述：超過發送次數");
    EXPECT_TRUE(login->smsCodeBtn->isEnabled());
    // Emptied on purpose, to show that confirming the alert writes the masked number again.
    login->telephoneNoLabel->setText("");
    ASSERT_TRUE(driver().tapAlertButton("確定").ok);
    EXPECT_EQ(login->telephoneNoLabel->text(), "驗證碼將發送至手機：133****5678");

    // From here the service sends normally, and the button counts down after the success.
    sms->clearScript();
    ASSERT_TRUE(driver().tap("smsCodeBtn").ok);
    settle();
    EXPECT_TRUE(overlayShows("驗證碼發送成功！"));
    EXPECT_TRUE(login->smsCodeBtn->isCounting());
    auto code = sms->codeSentTo("13312345678");
    ASSERT_TRUE(code);

    // Picks a code that is certain to be wrong: "000000", or "000001" should the real one happen
    // to be "000000".
    ASSERT_TRUE(driver().type(login->smsCodeTxt, *code == "000000" ? "000001" : "000000").ok);
    ASSERT_NO_FATAL_FAILURE(pressLogin());
    // The service refuses with its own number and text, and the login stays unsent.
    EXPECT_TRUE(overlayShows("468:驗證碼錯誤")) << driver().screen();
    EXPECT_TRUE(sent(kLoginPath).empty());

    // Emptied before typing so that the right code does not join the wrong one.
    ASSERT_TRUE(driver().clear(login->smsCodeTxt).ok);
    ASSERT_TRUE(driver().type(login->smsCodeTxt, *code).ok);
    ASSERT_NO_FATAL_FAILURE(pressLogin());
    EXPECT_EQ(sent(kLoginPath).size(), 1u);
    EXPECT_TRUE(AppDelegate::shared().isLogined());
}

TEST_F(LoginViewControllerTest, ResumesThroughTheDelegateOrPopsItself) {
    // A delegate that does not implement backAndSkip is handled like no delegate at all: the login
    // pops itself, and resumed stays 0.
    struct Case {
        const char* name;
        std::shared_ptr<Opener> opener;
        bool asDelegate;
        int resumed;
    } cases[] = {
        {"delegate with backAndSkip", std::make_shared<ResumingOpener>(), true, 1},
        {"delegate without backAndSkip", std::make_shared<Opener>(), true, 0},
        {"no delegate", std::make_shared<Opener>(), false, 0},
    };
    answer(kLoginDevice, hv::Json{{"deviceValid", true}});
    answerLogin(kSuccess);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(open(c.opener, c.asDelegate));
        fill("A0001", "demo1234");
        ASSERT_NO_FATAL_FAILURE(pressLogin());
        // Leaves time for the screen's own return, which need not be immediate.
        clock().advance(hv::Seconds(1));
        EXPECT_EQ(c.opener->resumed, c.resumed);
        // Whoever does the popping, the opener ends on top, and exactly one page was removed to
        // get there.
        EXPECT_EQ(top(), c.opener.get());
    }
}

}  // namespace
