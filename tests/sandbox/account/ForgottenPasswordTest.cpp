#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/foundation/Crypto.h"
#include "sandbox/Sandbox.h"
#include "tests/sandbox/account/AccountFigures.h"
#include "tests/support/AttackWalk.h"
#include "tests/support/TempHome.h"
#include "tests/support/TextMessages.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

constexpr const char* kTypoRefused = "工號、密碼或驗證碼錯誤！";
constexpr const char* kCodesTooOften = "驗證碼發送過於頻繁，請稍後再試！";
constexpr const char* kCodesLocked = "驗證碼錯誤次數過多，請稍後再試！";

// A person who forgot her password, on the stand-in as the production server: her typos,
// her codes and her reset, on a manual clock. A0006's number on file is 13901234567,
// A0001's 13812345678, A0005's 13913580237; A0001 has logged in from "A-PHONE" before,
// A0005 from "A5-PHONE".
class ForgottenPasswordTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox.knownDevices().add("A0001", "A-PHONE");
        sandbox.knownDevices().add("A0005", "A5-PHONE");
    }

    std::string codeSentTo(const std::string& number) const { return texts.codeSentTo(number); }
    std::string encrypted(const std::string& password) {
        return rsaEncryptBase64(password, sandbox.publicKeyBase64()).value_or("");
    }
    test::AttackStep askCode(const char* what, const char* userNo, const char* shown, int status, const char* from,
                             const char* device = nullptr, const char* says = nullptr) {
        return {what, "", "nau/querySmsCode.action",
                [=] {
                    Json body{{"userNo", userNo}, {"telphone", shown}};
                    if (device) body["clientImeiNo"] = device;
                    return body;
                },
                status,
                [says](const Json& answer) {
                    if (says) EXPECT_EQ(jsonText(answer, "errormessage"), says);
                },
                {}, from};
    }
    test::AttackStep login(const char* what, const char* userNo, const char* password, const char* device,
                           const char* number, bool in, std::string message, const char* from) {
        return {what, "", "login/doLogin.action",
                [=, this] {
                    return Json{{"userNo", userNo},
                                {"passwd", encrypted(password)},
                                {"clientImeiNo", device},
                                {"smsCode", codeSentTo(number)}};
                },
                200,
                [in, message](const Json& answer) {
                    EXPECT_EQ(answer.value("loginSuccess", Json()), in) << answer.dump();
                    if (!message.empty()) EXPECT_EQ(jsonText(answer, "loginMessage"), message);
                },
                {}, from};
    }
    test::AttackStep reset(const char* what, const char* userNo, const char* password, const char* number, int status,
                           const char* from, const char* says = nullptr) {
        return resetTyping(what, userNo, password, [this, number] { return codeSentTo(number); }, status, from, says);
    }
    // A reset with the code `typed` gives as the step runs.
    test::AttackStep resetTyping(const char* what, const char* userNo, const char* password,
                                 std::function<std::string()> typed, int status, const char* from,
                                 const char* says = nullptr) {
        return {what, "", "nau/updateUserPasswor.action",
                [=, this] { return Json{{"userNo", userNo}, {"passwd", encrypted(password)}, {"smsCode", typed()}}; },
                status,
                [says](const Json& answer) {
                    if (says) EXPECT_EQ(jsonText(answer, "errormessage"), says);
                },
                {}, from};
    }
    // A code other than the last one sent to `number`.
    std::function<std::string()> wrongCodeTo(const char* number) {
        return [this, number] { return codeSentTo(number) == "0000" ? std::string("1111") : std::string("0000"); };
    }
    // A stranger on a network of his own, the n-th.
    static std::string stranger(int n) { return "127.0." + std::to_string(n) + ".9"; }
    // Strangers on four networks each ask A0005's code and send five wrong codes to the
    // reset: the twenty wrong tries her account takes in a day.
    void strangersGuessA0005() {
        for (int n = 1; n <= 4; ++n) {
            const std::string from = stranger(n);
            std::vector<test::AttackStep> steps{askCode("a stranger asks her code", "A0005", "139****0237", 200, from.c_str())};
            for (int i = 0; i < account_figures::kTriesOfACode; ++i)
                steps.push_back(resetTyping("a stranger's wrong code", "A0005", "stolen99", wrongCodeTo(kA0005Number), 552,
                                            from.c_str()));
            walk.walk(steps);
        }
        EXPECT_TRUE(sandbox.smsCodes().isLocked("A0005", stranger(1)));
    }
    static constexpr const char* kA0005Number = "13913580237";

    ManualClockScope scope;
    test::TempHome home;
    Sandbox sandbox;
    test::AttackWalk walk{sandbox};
    test::TextMessages texts;
};

// The six-typo day: on a phone her account never used, A0006 types a wrong password five
// times with the right code on her screen, asks a new code a minute later and mistypes
// once more. The typos count in the login's own lock (its waits), never as wrong codes:
// her code road stays open, she resets the password with a fresh code, and the login that
// follows lets her in at once, though her phone's wait has half a minute to run.
TEST_F(ForgottenPasswordTest, SixTyposThenAResetAndALoginTheSameDay) {
    const char* from = "127.0.0.21";
    const char* phone = "NEW-PHONE";
    const char* number = "13901234567";
    std::vector<test::AttackStep> steps{askCode("her first code", "A0006", "139****4567", 200, from)};
    for (int i = 0; i < account_figures::kFreeLoginFailures; ++i)
        steps.push_back(login("a wrong password with the right code", "A0006", "wrong123", phone, number, false,
                              kTypoRefused, from));
    walk.walk(steps);
    scope.clock().advance(std::chrono::minutes(1));
    walk.walk({askCode("a new code a minute later", "A0006", "139****4567", 200, from)});
    scope.clock().advance(std::chrono::seconds(30));
    walk.walk({
        login("the sixth wrong password", "A0006", "wrong123", phone, number, false, kTypoRefused, from),
        // The login's own lock speaks, not the code road's: a minute after the sixth failure.
        login("her right password at once", "A0006", "demo1234", phone, number, false,
              "登錄失敗次數過多，請1分鐘後再試！", from),
    });
    EXPECT_FALSE(sandbox.smsCodes().isLocked("A0006", from));
    // She resets the password she thinks she forgot: a third code, once the minute between
    // codes has passed; her phone's wait has half a minute left.
    scope.clock().advance(std::chrono::seconds(30));
    walk.walk({
        askCode("a code for the reset", "A0006", "139****4567", 200, from),
        reset("the reset with it", "A0006", "newpass88", number, 200, from),
        login("the new password at once", "A0006", "newpass88", phone, number, true, "登陸成功", from),
    });
}

// The owner's own phone (a device her account has logged in from) gets five codes in any
// twelve hours, as the app allows itself for one number, whatever a stranger asked; a
// stranger, or the owner on a phone the account does not know, keeps to the requester's
// share of three.
TEST_F(ForgottenPasswordTest, TheOwnersPhoneGetsFiveCodesInTwelveHours) {
    const char* owner = "127.0.1.5";
    const char* stranger = "127.0.2.9";
    // A stranger spends his share first.
    std::vector<test::AttackStep> strangers;
    for (int i = 0; i < account_figures::kTextsOfARequester; ++i) {
        strangers.push_back(askCode("a stranger asks A0001's code", "A0001", "138****5678", 200, stranger, "ROGUE"));
        walk.walk(strangers);
        strangers.clear();
        scope.clock().advance(std::chrono::minutes(1));
    }
    walk.walk({askCode("the stranger's fourth", "A0001", "138****5678", 552, stranger, "ROGUE", kCodesTooOften)});
    // The owner's codes an hour apart: five, then the sixth within twelve hours is refused.
    struct Row {
        std::chrono::minutes at;  // after her first
        const char* device;
        int status;
    } rows[] = {
        {std::chrono::minutes(0), "A-PHONE", 200},
        {std::chrono::minutes(60), "A-PHONE", 200},
        {std::chrono::minutes(120), "A-PHONE", 200},
        {std::chrono::minutes(180), "A-PHONE", 200},
        {std::chrono::minutes(240), "A-PHONE", 200},  // the fifth in twelve hours
        {std::chrono::minutes(300), "A-PHONE", 552},  // the sixth
        // Another phone at her address asks from the requester's share, untouched so far.
        {std::chrono::minutes(301), "OTHER-PHONE", 200},
        {std::chrono::minutes(719), "A-PHONE", 552},  // a minute short of twelve hours after the first
        {std::chrono::minutes(720), "A-PHONE", 200},  // the first has aged out
    };
    auto elapsed = std::chrono::minutes(0);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.at.count()) + " minutes, " + row.device);
        scope.clock().advance(row.at - elapsed);
        elapsed = row.at;
        walk.walk({askCode("the owner asks a code", "A0001", "138****5678", row.status, owner, row.device,
                           row.status == 200 ? nullptr : kCodesTooOften)});
    }
    // Her last code resets the password.
    walk.walk({reset("the reset with her code", "A0001", "newpass88", "13812345678", 200, owner)});
}

// A reset refused for its new password leaves the code for the next try: the code is
// spent only by the reset that succeeds.
TEST_F(ForgottenPasswordTest, AResetRefusedForItsPasswordKeepsItsCode) {
    const char* from = "127.0.0.31";
    struct Row {
        const char* what;
        const char* password;
        int status;
    } rows[] = {
        {"five characters", "short", 552},
        {"seventeen characters", "abcdefghijklmnopq", 552},
        {"six characters", "abcdef", 200},
    };
    walk.walk({askCode("a code for the reset", "A0001", "138****5678", 200, from)});
    for (const Row& row : rows)
        walk.walk({reset(row.what, "A0001", row.password, "13812345678", row.status, from,
                         row.status == 200 ? nullptr : "密碼無效")});
}

// Strangers on four networks spend A0005's wrong tries of the day at the reset. Her own
// phone still gets a code and resets her password with it, whether she asked it before
// their guesses or after; the strangers, and a fifth network, stay refused.
TEST_F(ForgottenPasswordTest, HerOwnPhoneResetsTheSameDayWhateverStrangersGuessed) {
    const char* home = "127.0.9.5";
    struct Row {
        const char* what;
        bool askedFirst;
    } rows[] = {
        {"her code asked after their guesses", false},
        {"her code asked before their guesses", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string hers;
        auto askHers = [&] {
            walk.walk({askCode("her phone asks a code", "A0005", "139****0237", 200, home, "A5-PHONE")});
            hers = codeSentTo(kA0005Number);
        };
        if (row.askedFirst) askHers();
        scope.clock().advance(std::chrono::minutes(1));
        strangersGuessA0005();
        scope.clock().advance(std::chrono::minutes(1));
        walk.walk({
            askCode("a stranger asks again", "A0005", "139****0237", 552, stranger(1).c_str(), nullptr, kCodesLocked),
            askCode("a stranger on a fifth network", "A0005", "139****0237", 552, stranger(5).c_str(), "ROGUE",
                    kCodesLocked),
            resetTyping("a stranger guesses on", "A0005", "stolen99", wrongCodeTo(kA0005Number), 552,
                        stranger(2).c_str(), kCodesLocked),
        });
        if (!row.askedFirst) askHers();
        walk.walk({
            resetTyping("her reset with her phone's code", "A0005", "newpass88", [&] { return hers; }, 200, home),
            login("her new password on her phone", "A0005", "newpass88", "A5-PHONE", kA0005Number, true, "登陸成功",
                  home),
        });
        // The next row's day starts afresh.
        scope.clock().advance(account_figures::kCodeDay);
    }
}

// While strangers hold A0005's account locked, her own phone's share stays five codes in
// any twelve hours, and her phone's own wrong tries lock its road as a requester's do:
// whoever claims the phone then shares that lock.
TEST_F(ForgottenPasswordTest, HerPhonesShareAndLockHoldWhileStrangersLockedTheAccount) {
    const char* home = "127.0.9.5";
    strangersGuessA0005();
    struct Row {
        std::chrono::minutes at;  // after her first
        int status;
    } rows[] = {
        {std::chrono::minutes(0), 200},   {std::chrono::minutes(120), 200}, {std::chrono::minutes(240), 200},
        {std::chrono::minutes(360), 200},
        {std::chrono::minutes(480), 200},  // the fifth in twelve hours
        {std::chrono::minutes(600), 552},  // the sixth
    };
    auto elapsed = std::chrono::minutes(0);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.at.count()) + " minutes");
        scope.clock().advance(row.at - elapsed);
        elapsed = row.at;
        walk.walk({askCode("her phone asks a code", "A0005", "139****0237", row.status, home, "A5-PHONE",
                           row.status == 200 ? nullptr : kCodesTooOften)});
    }

    // Her phone's wrong tries: its live code takes five, the sixth of the day locks its road.
    scope.clock().advance(std::chrono::minutes(721));  // the first has aged out of her share
    walk.walk({askCode("her phone asks a code", "A0005", "139****0237", 200, home, "A5-PHONE")});
    std::vector<test::AttackStep> typos;
    for (int i = 0; i < account_figures::kTriesOfACode; ++i)
        typos.push_back(resetTyping("her typo", "A0005", "newpass88", wrongCodeTo(kA0005Number), 552, home));
    walk.walk(typos);
    scope.clock().advance(std::chrono::minutes(1));
    walk.walk({askCode("her phone asks again after five typos", "A0005", "139****0237", 200, home, "A5-PHONE")});
    const std::string live = codeSentTo(kA0005Number);
    walk.walk({
        resetTyping("her sixth typo", "A0005", "newpass88", wrongCodeTo(kA0005Number), 552, home, kCodesLocked),
        resetTyping("her live code, locked", "A0005", "newpass88", [&] { return live; }, 552, home, kCodesLocked),
    });
    scope.clock().advance(std::chrono::minutes(1));
    walk.walk({
        askCode("her phone, locked", "A0005", "139****0237", 552, home, "A5-PHONE", kCodesLocked),
        askCode("a stranger claiming her phone", "A0005", "139****0237", 552, stranger(6).c_str(), "A5-PHONE",
                kCodesLocked),
    });
}

// Her phone's road is bounded by its requester's and its network's wrong tries as every
// road is: a requester that has spent its day's share gets no code by claiming her phone,
// and neither does another requester of its network.
TEST_F(ForgottenPasswordTest, ARequesterPastItsWrongTriesGetsNoCodeByClaimingHerPhone) {
    const std::string from = stranger(7);
    std::vector<test::AttackStep> steps{askCode("a stranger asks her code", "A0005", "139****0237", 200, from.c_str())};
    for (int i = 0; i < account_figures::kTriesOfACode; ++i)
        steps.push_back(resetTyping("a stranger's wrong code", "A0005", "stolen99", wrongCodeTo(kA0005Number), 552,
                                    from.c_str()));
    walk.walk(steps);
    scope.clock().advance(std::chrono::minutes(1));
    static_assert(account_figures::kWrongCodesADay == account_figures::kTriesOfACode + 1);
    walk.walk({askCode("his second code", "A0005", "139****0237", 200, from.c_str()),
               resetTyping("his sixth wrong code of the day", "A0005", "stolen99", wrongCodeTo(kA0005Number), 552,
                           from.c_str(), kCodesLocked)});
    scope.clock().advance(std::chrono::minutes(1));
    walk.walk({askCode("he claims her phone", "A0005", "139****0237", 552, from.c_str(), "A5-PHONE", kCodesLocked),
               askCode("his network's other address claims it", "A0005", "139****0237", 552, "127.0.7.10", "A5-PHONE",
                       kCodesLocked),
               askCode("her own phone", "A0005", "139****0237", 200, "127.0.9.5", "A5-PHONE")});
}

}  // namespace
