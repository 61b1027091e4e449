#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "sandbox/Sandbox.h"
#include "sandbox/SmsCodes.h"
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(sandbox.smsCodes().issue("A0001", "", c.sentTo, "2468", now - std::chrono::minutes(minutesAgo)),
                  SmsCodes::Issue::Sent);
        minutesAgo -= 2;
        Answer answer =
            test::postToSandbox(sandbox, "au/changeTelphone.action", token, {{"telphoneNo", c.number}, {"smsCode", "2468"}});
        EXPECT_EQ(answer.status, c.status) << answer.body;
        if (c.status != 200) {
            EXPECT_EQ(parseJson(answer.body).value_or(Json::object()).value("errormessage", ""), c.refusal);
        } else {
            EXPECT_EQ(parseJson(answer.body).value_or(Json::object())["loginUserInfo"]["mobilePhone"], c.number);
        }
    }
}

}  // namespace
