#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/foundation/Crypto.h"
#include "sandbox/Sandbox.h"
#include "tests/support/AttackWalk.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

constexpr const char* kTooOften = "操作過於頻繁，請稍後再試！";
// The acts of her own sessions she makes in any minute.
constexpr int kActsAMinute = 10;

// A0001 logs out of one session after another and changes her password, on a manual
// clock: ten such acts in a minute are made, the eleventh is refused in words and changes
// nothing, another account and a stranger are untouched, and a minute on she acts again.
TEST(SessionActPaceTest, HerOwnSessionsActsArePacedPerAccount) {
    ManualClockScope still;
    Sandbox sandbox;
    test::AttackWalk walk(sandbox);
    const std::string passwords[] = {"demo1234", "paced001", "paced002"};
    const std::string key = sandbox.publicKeyBase64();
    auto change = [&](int from, int to) {
        return [&, from, to] {
            return Json{{"oldPassword", rsaEncryptBase64(passwords[from], key).value_or("")},
                        {"passwd", rsaEncryptBase64(passwords[to], key).value_or("")}};
        };
    };
    auto empty = [] { return Json::object(); };
    auto says = [](const char* text) {
        return [text](const Json& answer) { EXPECT_EQ(jsonText(answer, "errormessage"), text); };
    };
    walk.tokens["phone"] = sandbox.issueSession("A0001", "A-PHONE");
    walk.tokens["A0002"] = sandbox.issueSession("A0002", "A2-PHONE");
    walk.tokens["stranger"] = "00112233445566778899aabbccddeeff00112233";
    walk.walk({{"a stranger's logout without her token", "stranger", "au/logout.action", empty, 550},
               {"a wrong old password changes nothing", "phone", "au/changeUserPass.action", change(1, 2), 552},
               {"her change, the first act", "phone", "au/changeUserPass.action", change(0, 1), 200}});
    // Her other devices log in after it (it ended their sessions).
    std::vector<std::string> devices;
    for (int i = 0; i < kActsAMinute; ++i) {
        devices.push_back("device " + std::to_string(i));
        walk.tokens[devices.back()] = sandbox.issueSession("A0001", "A-DEVICE-" + std::to_string(i));
    }
    std::vector<test::AttackStep> steps;
    // Both logouts, the app's and the learning site's, count alike.
    for (int i = 0; i + 2 < kActsAMinute; ++i)
        steps.push_back({"a logout", devices[i].c_str(), i % 2 ? "mobilejuri/kvtLogoutSingle.htmx" : "au/logout.action",
                         empty, 200});
    steps.push_back({"the tenth, the last of the minute", devices[kActsAMinute - 2].c_str(), "au/logout.action", empty, 200});
    steps.push_back({"the eleventh, refused", devices[kActsAMinute - 1].c_str(), "au/logout.action", empty, 551,
                     says(kTooOften)});
    steps.push_back({"its session is live", devices[kActsAMinute - 1].c_str(), "au/queryUser.action", empty, 200});
    steps.push_back({"a change is refused too", "phone", "au/changeUserPass.action", change(1, 2), 551, says(kTooOften)});
    steps.push_back({"another account logs out", "A0002", "au/logout.action", empty, 200});
    walk.walk(steps);
    EXPECT_TRUE(sandbox.accounts().checkPassword("A0001", passwords[1]));

    still.clock().advance(std::chrono::minutes(1));
    walk.walk({{"a minute on, she logs out", devices[kActsAMinute - 1].c_str(), "au/logout.action", empty, 200},
               {"and changes her password", "phone", "au/changeUserPass.action", change(1, 2), 200}});
    EXPECT_TRUE(sandbox.accounts().checkPassword("A0001", passwords[2]));
}

}  // namespace
