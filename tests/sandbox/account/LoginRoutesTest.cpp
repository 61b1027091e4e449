#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>

#include "platform/core/Log.h"
#include "platform/foundation/Crypto.h"
#include "sandbox/Sandbox.h"
#include "tests/sandbox/account/AccountFigures.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

class LoginRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setSink([this](std::string_view line) { log += std::string(line) + "\n"; });
        Log::setNoticeSink([this](std::string_view text) { notices += std::string(text) + "\n"; });
        // Each registered employee has logged in from her phone "DEVICE-1" before.
        for (const auto& account : sandbox.accounts().all())
            if (sandbox.accounts().isRegistered(account.userNo)) sandbox.knownDevices().add(account.userNo, "DEVICE-1");
    }
    void TearDown() override {
        Log::setNoticeSink({});
        Log::setSink({});
    }
    // The code the sandbox's text message to a number carried (its last one).
    std::string codeTextedTo(const std::string& number) const {
        const std::string prefix = "text message to " + number + ": code ";
        auto at = notices.rfind(prefix);
        return at == std::string::npos ? std::string() : notices.substr(at + prefix.size(), 4);
    }

    Json post(const std::string& path, const Json& body, int expectStatus = 200) {
        Request request;
        request.method = "POST";
        request.path = "vlhb/" + path;
        request.body = body.dump();
        Answer answer = sandbox.dispatch(request);
        EXPECT_EQ(answer.status, expectStatus) << path << " " << answer.body;
        return parseJson(answer.body).value_or(Json());
    }
    Json doLogin(const std::string& userNo, const std::string& password, const std::string& device = "DEVICE-1",
                 const std::optional<std::string>& code = std::nullopt) {
        auto cipher = rsaEncryptBase64(password, sandbox.publicKeyBase64());
        EXPECT_TRUE(cipher);
        Json body{{"userNo", userNo}, {"passwd", cipher.value_or("")}, {"clientImeiNo", device}};
        if (code) body["smsCode"] = *code;
        return post("login/doLogin.action", body);
    }

    Sandbox sandbox;  // the shipped demo accounts
    std::string log;
    std::string notices;
};

TEST_F(LoginRoutesTest, LoginDecryptsThePasswordAndIssuesASession) {
    auto wrong = doLogin("A0001", "demo12345");
    EXPECT_EQ(wrong["loginSuccess"], false);
    EXPECT_EQ(wrong["loginMessage"], "工號或密碼錯誤！");
    EXPECT_FALSE(wrong.contains("token"));
    EXPECT_EQ(doLogin("NOBODY", "demo1234")["loginSuccess"], false);
    // A password that is not an RSA block under the sandbox's key never matches.
    auto plain = post("login/doLogin.action", Json{{"userNo", "A0001"}, {"passwd", "demo1234"}});
    EXPECT_EQ(plain["loginSuccess"], false);

    auto ok = doLogin("A0001", "demo1234");
    ASSERT_EQ(ok["loginSuccess"], true);
    std::string token = ok["token"];
    EXPECT_EQ(sandbox.sessionUser(token), "A0001");
    EXPECT_EQ(ok["loginUserInfo"]["userNo"], "A0001");
    EXPECT_EQ(ok["ownToTestDept"], "1");  // the first demo employee belongs to the test department
    EXPECT_EQ(log.find("demo1234"), std::string::npos);
    EXPECT_EQ(log.find(token), std::string::npos);
}

// The user record a login hands out carries HR's fields of the employee: marriage (which
// turns the married away from matchmaking), short number, name, department and mobile.
TEST_F(LoginRoutesTest, TheLoginRecordCarriesTheEmployeesHrFields) {
    struct Case {
        const char* userNo;
        const char* isMarried;
        const char* telephone;
        const char* userName;
        const char* deptNo;
        const char* mobilePhone;
    } cases[] = {
        {"A0001", "1", "560-1234", "王小明", "D100", "13812345678"},
        {"A0002", "1", "560-2234", "李美麗", "D100", "13312345678"},
        {"A0004", "", "", "張淑芬", "D200", "15387654321"},
        {"A0005", "0", "560-1235", "林志遠", "D100", "13913580237"},
    };
    for (const auto& c : cases) {
        Json login = doLogin(c.userNo, "demo1234");
        ASSERT_EQ(login["loginSuccess"], true) << c.userNo;
        Request check;
        check.method = "POST";
        check.path = "vlhb/au/queryUser.action";
        check.headers.emplace("token", jsonText(login, "token"));
        const Json queried = parseJson(sandbox.dispatch(check).body).value_or(Json::object());
        for (const Json& user : {login.value("loginUserInfo", Json::object()), queried.value("loginUserInfo", Json::object())}) {
            EXPECT_EQ(jsonText(user, "isMarried"), c.isMarried) << c.userNo;
            EXPECT_EQ(jsonText(user, "telephone"), c.telephone) << c.userNo;
            EXPECT_EQ(jsonText(user, "userName"), c.userName) << c.userNo;
            EXPECT_EQ(jsonText(user, "deptNo"), c.deptNo) << c.userNo;
            EXPECT_EQ(jsonText(user, "mobilePhone"), c.mobilePhone) << c.userNo;
        }
    }
}

TEST_F(LoginRoutesTest, DevicesBecomeKnownByLoggingIn) {
    // The check answers anyone: the number shows masked, whatever comes with it.
    auto first = post("login/validUserDevice.action",
                      Json{{"userNo", "A0005"}, {"clientImeiNo", "DEVICE-2"},
                           {"passwd", rsaEncryptBase64("demo1234", sandbox.publicKeyBase64()).value_or("")}});
    EXPECT_EQ(first["deviceValid"], false);
    EXPECT_EQ(first["telphone"], "139****0237");
    post("nau/querySmsCode.action", Json{{"userNo", "A0005"}, {"telphone", "139****0237"}});
    ASSERT_EQ(doLogin("A0005", "demo1234", "DEVICE-2", codeTextedTo("13913580237"))["loginSuccess"], true);
    EXPECT_EQ(post("login/validUserDevice.action", Json{{"userNo", "A0005"}, {"clientImeiNo", "DEVICE-2"}})["deviceValid"], true);
    EXPECT_EQ(post("login/validUserDevice.action", Json{{"userNo", "A0005"}, {"clientImeiNo", "DEVICE-3"}})["deviceValid"], false);
    // Unknown employees are not told apart from known devices.
    auto unknown = post("login/validUserDevice.action", Json{{"userNo", "NOBODY"}, {"clientImeiNo", "DEVICE-1"}});
    EXPECT_EQ(unknown["deviceValid"], true);
    EXPECT_FALSE(unknown.contains("telphone"));
}

// The look-ups of the registration and reset forms answer anyone: the number on file
// masked, and none for an employee already registered.
TEST_F(LoginRoutesTest, TheFormsLookUpsShowTheNumberMaskedOnly) {
    struct Case {
        const char* path;
        const char* userNo;
        Json answer;
    } cases[] = {
        {"nau/queryEmpNameByEmpNo.action", "A0003", {{"empName", "陳志強"}, {"existUser", 0}, {"telphoneNo", "138****5432"}}},
        {"nau/queryEmpNameByEmpNo.action", "A0001", {{"empName", "王小明"}, {"existUser", 1}}},
        {"nau/queryEmpNameByEmpNo.action", "NOBODY", Json::object()},
        {"nau/queryTelByUserNo.action", "A0001", {{"telphoneNo", "138****5678"}}},
        {"nau/queryTelByUserNo.action", "A0002", {{"telphoneNo", "133****5678"}}},
        {"nau/queryTelByUserNo.action", "A0003", Json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.userNo);
        EXPECT_EQ(post(c.path, Json{{"userNo", c.userNo}}), c.answer);
    }
}

// The code goes to the phone only: neither the answer nor the log carries it or its
// digest (four digits are ten thousand digests away).
TEST_F(LoginRoutesTest, ServerRouteCodeIsTextedAndNeverHandedOut) {
    post("nau/querySmsCode.action", Json{{"userNo", "A0001"}, {"telphone", "13900000000"}}, 551);
    auto answer = post("nau/querySmsCode.action", Json{{"userNo", "A0001"}, {"telphone", "13812345678"}});
    std::string code = codeTextedTo("13812345678");
    // The code has the four digits the registration and reset forms accept.
    ASSERT_TRUE(std::regex_match(code, std::regex("\\d{4}"))) << notices;
    EXPECT_FALSE(answer.contains("smsCode")) << answer.dump();
    EXPECT_EQ(answer.dump().find(code), std::string::npos);
    EXPECT_EQ(answer["sendValidType"], 0);
    EXPECT_EQ(log.find("SMS code"), std::string::npos) << log;
}

// The server checks what the app checks too: a code it sent, once, to that account.
TEST_F(LoginRoutesTest, PasswordResetNeedsTheCodeSentToThatAccount) {
    auto reset = [&](const std::string& userNo, const std::string& code, int status) {
        auto cipher = rsaEncryptBase64("newpass1", sandbox.publicKeyBase64()).value_or("");
        return post("nau/updateUserPasswor.action", Json{{"userNo", userNo}, {"smsCode", code}, {"passwd", cipher}},
                    status);
    };
    // Codes sent minutes ago, a few minutes apart (one a minute at most).
    const auto now = SmsCodes::Clock::now();
    reset("A0001", "1234", 552);  // no code was sent
    sandbox.smsCodes().issue("A0002", "", "13312345678", "1234", now - std::chrono::minutes(5));
    reset("A0001", "1234", 552);  // sent to another account
    sandbox.smsCodes().issue("A0001", "", "13812345678", "4321", now - std::chrono::minutes(5));
    reset("A0001", "1234", 552);
    reset("A0001", "4321", 200);
    EXPECT_EQ(doLogin("A0001", "newpass1")["loginSuccess"], true);
    reset("A0001", "4321", 552);  // used up

    // Five wrong tries end the code.
    sandbox.smsCodes().issue("A0001", "", "13812345678", "5555", now - std::chrono::minutes(3));
    for (int i = 0; i < account_figures::kTriesOfACode; ++i) reset("A0001", std::to_string(1000 + i), 552);
    reset("A0001", "5555", 552);
}

// A new code does not refill the wrong tries: past the account's budget its code road
// is locked, for sending and for checking, also with the right code.
TEST_F(LoginRoutesTest, WrongCodesAcrossNewCodesLockTheAccountsCodeRoad) {
    auto reset = [&](const std::string& code) {
        auto cipher = rsaEncryptBase64("newpass1", sandbox.publicKeyBase64()).value_or("");
        Request request;
        request.method = "POST";
        request.path = "vlhb/nau/updateUserPasswor.action";
        request.body = Json{{"userNo", "A0002"}, {"smsCode", code}, {"passwd", cipher}}.dump();
        return sandbox.dispatch(request);
    };
    const auto now = SmsCodes::Clock::now();
    int guess = 1000;
    for (int code = 0; code * account_figures::kTriesOfACode < account_figures::kWrongCodesADay; ++code) {
        ASSERT_EQ(sandbox.smsCodes().issue("A0002", "", "13312345678", "9999", now - std::chrono::minutes(9 - 2 * code)),
                  SmsCodes::Issue::Sent);
        for (int i = 0; i < account_figures::kTriesOfACode; ++i) EXPECT_EQ(reset(std::to_string(guess++)).status, 552);
    }
    EXPECT_TRUE(sandbox.smsCodes().isLocked("A0002", ""));
    auto asked = post("nau/querySmsCode.action", Json{{"userNo", "A0002"}, {"telphone", "13312345678"}}, 552);
    EXPECT_EQ(asked["errormessage"], kLockedText);
    EXPECT_EQ(sandbox.smsCodes().issue("A0002", "", "13312345678", "9999", now), SmsCodes::Issue::Locked);
    auto right = reset("9999");
    EXPECT_EQ(right.status, 552);
    EXPECT_NE(right.body.find(kLockedText), std::string::npos) << right.body;
    EXPECT_EQ(doLogin("A0002", "newpass1")["loginSuccess"], false);  // the password never changed
    // Another account is not locked by A0002's failures.
    EXPECT_FALSE(sandbox.smsCodes().isLocked("A0001", ""));
}

// Sending is throttled per account and requester, per account and network, and per
// requester over all accounts: what one requester, or one network, asks for never holds
// another's codes back.
TEST_F(LoginRoutesTest, SendingIsThrottledPerAccountAndRequester) {
    post("nau/querySmsCode.action", Json{{"userNo", "A0001"}, {"telphone", "13812345678"}});
    auto again = post("nau/querySmsCode.action", Json{{"userNo", "A0001"}, {"telphone", "13812345678"}}, 552);
    EXPECT_EQ(again["errormessage"], "驗證碼發送過於頻繁，請稍後再試！");

    using std::chrono::seconds;
    const auto start = SmsCodes::Clock::now() - std::chrono::hours(3);
    SmsCodes codes;
    struct Step {
        const char* userNo;
        const char* requester;
        int atSeconds;
        SmsCodes::Issue expected;
    } steps[] = {
        {"A0001", "127.0.0.9", 0, SmsCodes::Issue::Sent},
        {"A0001", "127.0.0.9", 30, SmsCodes::Issue::TooSoon},  // the same requester within the minute
        {"A0001", "127.0.1.5", 40, SmsCodes::Issue::Sent},     // another requester of the account
        {"A0001", "127.0.0.9", 60, SmsCodes::Issue::Sent},     // a minute on, the boundary
        {"A0001", "127.0.0.9", 122, SmsCodes::Issue::Sent},
        {"A0001", "127.0.0.9", 183, SmsCodes::Issue::TooMany},  // the requester's share of the day
        {"A0001", "127.0.0.5", 190, SmsCodes::Issue::TooMany},  // its network's too
        {"A0001", "127.0.1.5", 310, SmsCodes::Issue::Sent},     // not the other network's
        {"A0002", "127.0.0.9", 310, SmsCodes::Issue::Sent},     // nor another account's
        {"A0001", "127.0.0.9", 86399, SmsCodes::Issue::TooMany},
        {"A0001", "127.0.0.9", 86400, SmsCodes::Issue::Sent},  // a day on, the first has aged out
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.userNo) + " from " + step.requester + " at " + std::to_string(step.atSeconds));
        EXPECT_EQ(codes.issue(step.userNo, step.requester, "13800000001", "1234", start + seconds(step.atSeconds)),
                  step.expected);
    }
    // One requester asking for many accounts: twenty an hour, the twenty-first refused.
    SmsCodes many;
    for (int i = 0; i <= account_figures::kCodesOfARequester; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(many.issue("B" + std::to_string(3000 + i), "127.0.0.9", "13800000001", "1234", start + seconds(i)),
                  i < account_figures::kCodesOfARequester ? SmsCodes::Issue::Sent : SmsCodes::Issue::TooMany);
    }
}

// Past its budget a requester's code road is locked, and so is its network's for another
// address of it, until the failures age out; another network's is not.
TEST_F(LoginRoutesTest, TheLockHoldsUntilTheFailuresAgeOut) {
    SmsCodes codes;
    const auto start = SmsCodes::Clock::now();
    auto minutes = [&](int n) { return start + std::chrono::minutes(n); };
    for (int i = 0; i < account_figures::kWrongCodesADay; ++i) {
        if (i % account_figures::kTriesOfACode == 0)
            ASSERT_EQ(codes.issue("A0001", "127.0.0.9", "13812345678", "4321", minutes(2 * i)), SmsCodes::Issue::Sent);
        EXPECT_FALSE(codes.isLocked("A0001", "127.0.0.9", minutes(2 * i))) << i;
        EXPECT_FALSE(codes.take("A0001", "127.0.0.9", "0000", minutes(2 * i)));
    }
    const auto dayOn = start + account_figures::kCodeDay;
    EXPECT_TRUE(codes.isLocked("A0001", "127.0.0.9", dayOn - std::chrono::seconds(1)));
    EXPECT_TRUE(codes.isLocked("A0001", "127.0.0.10", dayOn - std::chrono::seconds(1)));
    EXPECT_FALSE(codes.isLocked("A0001", "127.0.1.9", minutes(20)));
    EXPECT_FALSE(codes.isLocked("A0001", "127.0.0.9", dayOn));  // the first failure aged out
    const auto later = start + account_figures::kCodeDay + std::chrono::hours(1);
    ASSERT_EQ(codes.issue("A0001", "127.0.0.9", "13812345678", "4321", later), SmsCodes::Issue::Sent);
    EXPECT_TRUE(codes.take("A0001", "127.0.0.9", "4321", later));
}

// Every device an account has not logged in from proves itself with the code sent to the
// account's phone, the account's first as well; a test server asks none.
// Over all requesters an account takes a few wrong tries a day: the last voids every live
// code of the account (the owner's right one too) and none is sent, until the tries age
// out or the owner logs in; its number on file gets a few texts a day, whoever asks.
TEST_F(LoginRoutesTest, AnAccountsBudgetsHoldOverAllRequesters) {
    const auto start = SmsCodes::Clock::now();
    auto at = [&start](int seconds) { return start + std::chrono::seconds(seconds); };
    // Each on a network of its own: one network holds only its share.
    auto stranger = [](int i) { return "127.0." + std::to_string(i + 1) + ".9"; };
    const std::string number = "13812345678";
    struct Case {
        const char* what;
        int failures;
        bool ownerTakesHerCode;
    } cases[] = {
        {"one wrong try short of the account's budget", account_figures::kWrongCodesOfAnAccount - 1, true},
        {"the account's budget spent", account_figures::kWrongCodesOfAnAccount, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmsCodes codes;
        ASSERT_EQ(codes.issue("A0001", "owner", number, "4321", at(0)), SmsCodes::Issue::Sent);
        // Strangers, each with a code of its own and five wrong tries at it.
        for (int i = 0; i < c.failures; ++i) {
            if (i % account_figures::kTriesOfACode == 0)
                ASSERT_EQ(codes.issue("A0001", stranger(i / account_figures::kTriesOfACode), number, "1234", at(i)),
                          SmsCodes::Issue::Sent);
            EXPECT_FALSE(codes.take("A0001", stranger(i / account_figures::kTriesOfACode), "0000", at(i)));
        }
        EXPECT_EQ(codes.isLocked("A0001", "owner", at(100)), !c.ownerTakesHerCode);
        EXPECT_EQ(codes.take("A0001", "owner", "4321", at(100)), c.ownerTakesHerCode);
        EXPECT_FALSE(codes.isLocked("A0002", "owner", at(100)));  // another account is not held
        if (c.ownerTakesHerCode) continue;
        EXPECT_EQ(codes.issue("A0001", "owner", number, "4321", at(120)), SmsCodes::Issue::Locked);
        EXPECT_FALSE(codes.isLocked("A0001", "owner", start + account_figures::kCodeDay + std::chrono::seconds(100)));
        // The owner logged in on her phone: her codes work again.
        codes.clearFailures("A0001");
        ASSERT_EQ(codes.issue("A0001", "owner", number, "4321", at(180)), SmsCodes::Issue::Sent);
        EXPECT_TRUE(codes.take("A0001", "owner", "4321", at(181)));
    }

    SmsCodes texts;
    for (int i = 0; i < account_figures::kTextsADay; ++i)
        EXPECT_EQ(texts.issue("A0001", stranger(i), number, "1234", at(i)), SmsCodes::Issue::Sent) << i;
    EXPECT_EQ(texts.issue("A0001", "owner", number, "1234", at(60)), SmsCodes::Issue::TooMany);
    EXPECT_EQ(texts.issue("A0002", "owner", "13312345678", "1234", at(60)), SmsCodes::Issue::Sent);
    EXPECT_EQ(texts.issue("A0001", "owner", "13800009999", "1234", at(60), SmsCodes::Target::TypedNumber),
              SmsCodes::Issue::Sent);  // a new number the employee typed is throttled as a number
    EXPECT_EQ(texts.issue("A0001", "owner", number, "1234", start + account_figures::kCodeDay + std::chrono::seconds(1)),
              SmsCodes::Issue::Sent);
}

TEST_F(LoginRoutesTest, ANewDeviceLogsInOnlyWithTheCodeSentToThePhone) {
    const char* kRefused = "工號、密碼或驗證碼錯誤！";
    struct Case {
        const char* what;
        const char* userNo;
        const char* number;
    } cases[] = {
        {"a second phone", "A0001", "13812345678"},
        {"the first phone of an account with none", "A0003", "13898765432"},
    };
    // A0003 registers: she has a password and no phone yet.
    ASSERT_EQ(sandbox.accounts().enrol("A0003", "demo1234"), AccountBook::Change::Made);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string device = std::string("NEW-") + c.userNo;
        EXPECT_EQ(post("login/validUserDevice.action", Json{{"userNo", c.userNo}, {"clientImeiNo", device}})["deviceValid"],
                  false);
        EXPECT_EQ(doLogin(c.userNo, "demo1234", device)["loginMessage"], kRefused);
        post("nau/querySmsCode.action", Json{{"userNo", c.userNo}, {"telphone", maskedMobile(c.number)}});
        const std::string code = codeTextedTo(c.number);
        ASSERT_EQ(code.size(), 4u) << notices;
        auto wrong = doLogin(c.userNo, "demo1234", device, code == "9999" ? "9998" : "9999");
        EXPECT_EQ(wrong["loginSuccess"], false);
        EXPECT_EQ(wrong["loginMessage"], kRefused);
        EXPECT_FALSE(wrong.contains("token"));
        EXPECT_EQ(doLogin(c.userNo, "demo1234", device, code)["loginSuccess"], true);
        EXPECT_EQ(doLogin(c.userNo, "demo1234", device)["loginSuccess"], true);  // now known
    }
    sandbox.setChecksNewDevices(false);
    EXPECT_EQ(doLogin("A0005", "demo1234", "ANOTHER")["loginSuccess"], true);
}

// A registration proves the phone with its code: the automatic login that follows from
// the same address needs no second code, once; from elsewhere it needs one.
TEST_F(LoginRoutesTest, ARegistrationsCodeLetsItsOwnAutomaticLoginIn) {
    auto from = [this](const std::string& path, const Json& body, const std::string& peer) {
        Request request;
        request.method = "POST";
        request.path = "vlhb/" + path;
        request.body = body.dump();
        request.peer = peer;
        return parseJson(sandbox.dispatch(request).body).value_or(Json());
    };
    const std::string password = rsaEncryptBase64("secret12", sandbox.publicKeyBase64()).value_or("");
    from("nau/querySmsCode.action", Json{{"userNo", "A0003"}, {"telphone", "138****5432"}}, "127.0.0.7");
    from("nau/insertUserInfo.action",
         Json{{"userNo", "A0003"}, {"password", password}, {"union", true}, {"smsCode", codeTextedTo("13898765432")}},
         "127.0.0.7");
    ASSERT_TRUE(sandbox.accounts().isRegistered("A0003"));
    auto login = [&](const std::string& device, const std::string& peer) {
        return from("login/doLogin.action", Json{{"userNo", "A0003"}, {"passwd", password}, {"clientImeiNo", device}},
                    peer)
            .value("loginSuccess", Json());
    };
    EXPECT_EQ(login("HER-PHONE", "127.0.0.8"), false);  // another address
    EXPECT_EQ(login("HER-PHONE", "127.0.0.7"), true);
    EXPECT_EQ(login("ANOTHER", "127.0.0.7"), false);  // the grant served once
}

TEST_F(LoginRoutesTest, LogoutEndsTheToken) {
    std::string token = doLogin("A0001", "demo1234")["token"];
    auto whoAmI = [&] {
        Request request;
        request.method = "POST";
        request.path = "vlhb/au/queryUser.action";
        request.headers.emplace("token", token);
        return sandbox.dispatch(request).status;
    };
    EXPECT_EQ(whoAmI(), 200);
    Request logout;
    logout.method = "GET";
    logout.path = "vlhb/au/logout.action";
    logout.headers.emplace("token", token);
    EXPECT_EQ(sandbox.dispatch(logout).status, 200);
    EXPECT_EQ(whoAmI(), 550);
    EXPECT_EQ(sandbox.sessionUser(token), "");
}

}  // namespace

namespace {

// A phone reports its push token for the session's own employee only, or alone when
// nobody is logged in; what is no device token is refused.
TEST_F(LoginRoutesTest, APushDeviceTokenIsTiedToTheSessionsEmployeeOnly) {
    const std::string token = doLogin("A0001", "demo1234")["token"];
    struct Case {
        const char* path;
        const char* session;  // "" none, "own" A0001's
        const char* userNo;
        const char* deviceToken;
        int status;
    };
    const Case cases[] = {
        {"welcomeService_updateUserDeviceWithUserNo.action", "own", "A0001", "0a1b2c3d 4e", 200},
        {"welcomeService_updateUserDeviceWithUserNo.action", "own", "A0002", "0a1b2c3d 4e", 403},
        {"welcomeService_updateUserDeviceWithUserNo.action", "", "A0001", "0a1b2c3d 4e", 550},
        {"welcomeService_updateUserDeviceWithUserNo.action", "own", "A0001", "0a1b2c3d4e", 400},  // no group of eight
        {"welcomeService_updateUserDeviceWithUserNo.action", "own", "A0001", "", 400},
        {"welcomeService_updateUserDevice.action", "", "", "0a1b2c3d 4e5f6a7b", 200},
        {"welcomeService_updateUserDevice.action", "", "", "0a1b2c3d 4e5f6a7x", 400},
        {"welcomeService_updateUserDevice.action", "", "", "0a1b2c3d 4e5", 400},  // half a byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.userNo + " '" + c.deviceToken + "'");
        log.clear();
        Request request;
        request.method = "GET";
        request.path = std::string("vlhb/nau/") + c.path;
        if (*c.session) request.headers.emplace("token", token);
        if (*c.userNo) request.params.emplace("userNo", c.userNo);
        request.params.emplace("deviceToken", c.deviceToken);
        EXPECT_EQ(sandbox.dispatch(request).status, c.status);
        EXPECT_EQ(log.find("push device "), c.status == 200 ? 0u : std::string::npos) << log;
    }
}

}  // namespace
