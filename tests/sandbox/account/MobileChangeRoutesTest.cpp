#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SmsCodes.h"
#include "tests/sandbox/account/AccountFigures.h"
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

}  // namespace
