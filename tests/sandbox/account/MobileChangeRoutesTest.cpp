#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SmsCodes.h"
#include "tests/sandbox/account/AccountFigures.h"
#include "tests/support/ProcessSize.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// A logged-in number change in the shipped demo accounts: A0001 holds 13812345678 and
// A0002 13312345678.
TEST(MobileChangeRoutesTest, ANumberAnotherAccountHoldsIsRefusedTheOwnOrAFreeOneIsTaken) {
    Sandbox sandbox;
    const std::string token = sandbox.issueSession("A0001");
    struct Case {
        const char* what;
        const char* sentTo;  // the number on file, where the code goes
        const char* number;
        int status;
        const char* refusal;
    };
    const Case cases[] = {
        {"A0002's number", "13812345678", "13312345678", 552, "該手機號已被使用！"},
        {"his own number", "13812345678", "13812345678", 200, ""},
        {"a number nobody holds", "13812345678", "13900001234", 200, ""},
        {"his old number, free again", "13900001234", "13812345678", 200, ""},
    };
    const auto now = SmsCodes::Clock::now();
    int minutesAgo = 9;  // codes a few minutes apart (one a minute at most)
    int network = 0;     // each asked from a network of its own: one holds only a share of his day's texts
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string requester = "127.0." + std::to_string(++network) + ".1";
        ASSERT_EQ(sandbox.smsCodes().issue("A0001", requester, c.sentTo, "2468", now - std::chrono::minutes(minutesAgo)),
                  SmsCodes::Issue::Sent);
        minutesAgo -= 2;
        Answer answer =
            test::postToSandbox(sandbox, "au/changeTelphone.action", token, {{"telphoneNo", c.number}, {"smsCode", "2468"}},
                                requester);
        EXPECT_EQ(answer.status, c.status) << answer.body;
        if (c.status != 200) {
            EXPECT_EQ(parseJson(answer.body).value_or(Json::object()).value("errormessage", ""), c.refusal);
        } else {
            EXPECT_EQ(parseJson(answer.body).value_or(Json::object())["loginUserInfo"]["mobilePhone"], c.number);
        }
    }
}

// A change refused for its number leaves the code: the same code then takes a free one.
TEST(MobileChangeRoutesTest, ANumberRefusedLeavesTheCodeForTheNextNumber) {
    Sandbox sandbox;
    const std::string token = sandbox.issueSession("A0001");
    ASSERT_EQ(sandbox.smsCodes().issue("A0001", "127.0.0.1", "13812345678", "2468"), SmsCodes::Issue::Sent);
    const struct {
        const char* what;
        const char* number;
        int status;
        const char* refusal;
    } cases[] = {
        {"A0002's number", "13312345678", 552, "該手機號已被使用！"},
        {"a number nobody holds, with the same code", "13900001234", 200, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = test::postToSandbox(sandbox, "au/changeTelphone.action", token,
                                                  {{"telphoneNo", c.number}, {"smsCode", "2468"}}, "127.0.0.1");
        EXPECT_EQ(answer.status, c.status) << answer.body;
        EXPECT_EQ(parseJson(answer.body).value_or(Json::object()).value("errormessage", ""), c.refusal);
    }
    EXPECT_EQ(sandbox.accounts().find("A0001")->mobile, "13900001234");
}

// A logged-in employee may have a code texted to any number he types: five an hour, and a
// day's few, whoever asks and from wherever, so that no one floods another's phone.
TEST(MobileChangeRoutesTest, ATypedNumberGetsAFewTextsAnHourAndADay) {
    ManualClockScope scope;
    Sandbox sandbox;
    const std::string token = sandbox.issueSession("A0001");
    int sent = 0;
    Log::setNoticeSink([&sent](std::string_view text) { sent += text.starts_with("text message to 13700001111"); });
    auto ask = [&](const std::string& from) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/hr/personalApply_sendSmsCode.action";
        r.headers.emplace("token", token);
        r.body = Json{{"telephone", "13700001111"}}.dump();
        r.peer = from;
        return sandbox.dispatch(r).status;
    };
    struct Case {
        const char* what;
        int asks;       // a minute apart, each from an address of its own
        int texts;      // of them, sent
    } cases[] = {
        {"the first hour: five", 6, 5},
        {"the second hour: the day's last five of ten", 6, 5},
        {"the third hour: none", 1, 0},
        {"a day after the first: five again", 6, 5},
    };
    const std::chrono::hours waits[] = {std::chrono::hours(0), std::chrono::hours(1), std::chrono::hours(1),
                                        std::chrono::hours(22)};
    int address = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        scope.clock().advance(waits[i]);
        sent = 0;
        for (int a = 0; a < cases[i].asks; ++a) {
            ask("127.0." + std::to_string(address / 200) + "." + std::to_string(address % 200 + 1));
            ++address;
            scope.clock().advance(std::chrono::seconds(61));
        }
        EXPECT_EQ(sent, cases[i].texts);
    }
    Log::setNoticeSink({});
}

// The code book keeps a text sent until its day has passed, and nothing of a text refused:
// one employee typing ten thousand numbers from one address gets one text, and the
// server keeps less than 24 bytes a number; two thousand texts from as many addresses
// are let go a day on.
TEST(MobileChangeRoutesTest, TheCodeBookKeepsOnlyTextsSentAndOnlyForTheirDay) {
    ManualClockScope scope;
    Sandbox sandbox;
    const std::string token = sandbox.issueSession("A0001");
    int texts = 0;
    Log::setNoticeSink([&texts](std::string_view text) { texts += text.starts_with("text message to 137"); });
    auto ask = [&](std::size_t n, const std::string& from) {
        char number[16];
        std::snprintf(number, sizeof number, "137%08zu", n);
        return test::postToSandbox(sandbox, "hr/personalApply_sendSmsCode.action", token, {{"telephone", number}}, from)
            .status;
    };
    auto addressOf = [](std::size_t n) { return "127.0." + std::to_string(n / 200 + 1) + "." + std::to_string(n % 200 + 1); };
    constexpr std::size_t kTyped = 10000, kTexted = 2000, kBytesEach = 24;
    EXPECT_EQ(ask(0, "127.0.0.1"), 200);
    std::size_t before = test::heapBytesInUse();
    for (std::size_t n = 1; n <= kTyped; ++n) ask(n, "127.0.0.1");
    std::size_t after = test::heapBytesInUse();
    EXPECT_EQ(texts, 1);
    EXPECT_LT(after, before + kTyped * kBytesEach) << (after - std::min(before, after)) << " bytes for " << kTyped << " numbers";

    before = test::heapBytesInUse();
    for (std::size_t n = 0; n < kTexted; ++n) EXPECT_EQ(ask(kTyped + 1 + n, addressOf(n)), 200) << n;
    EXPECT_EQ(texts, 1 + static_cast<int>(kTexted));
    scope.clock().advance(std::chrono::hours(25));
    EXPECT_EQ(ask(0, "127.0.0.1"), 200);
    after = test::heapBytesInUse();
    EXPECT_LT(after, before + kTexted * kBytesEach) << (after - std::min(before, after)) << " bytes a day after "
                                                    << kTexted << " texts";
    Log::setNoticeSink({});
}

}  // namespace
