/*
 * Plays a client that sends forged columns and another employee's record id to the HR save
 * actions, and checks what the answers show as stored. The test hands one ordered list of steps to
 * the walk, each with a sender, an action, a function that builds the body, the expected status
 * and, except in the last, a check on the answer. Later steps lean on earlier ones: the list query
 * looks for what the save before it kept, and both gift updates reuse the id taken from the
 * insert's answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/AttackWalk.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// A hostile client that sends keys the records do not have, or figures that are the
// server's, with two employees: A0001 (department D100) and A0002. A stored record
// holds its columns only, the department as HR has it.
class StoredKeysAttacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        attack.tokens["A0001"] = sandbox.issueSession("A0001");
        attack.tokens["A0002"] = sandbox.issueSession("A0002");
    }
    // Checks the stored record under `key` of an answer: `absent` keys are missing, the
    // others hold the given values.
    static std::function<void(const Json&)> stored(const char* key, std::vector<std::pair<const char*, const char*>> held,
                                                   std::vector<const char*> absent) {
        // Captures by copy, since the check runs after this call has returned. A missing record
        // turns into an empty object, which would satisfy every absent key, so a caller needs at
        // least one non-empty held value to prove the record is there.
        return [=](const Json& answer) {
            const Json record = answer.value(key, Json::object());
            for (const auto& [name, value] : held) EXPECT_EQ(jsonText(record, name), value) << name << " " << record.dump();
            for (const char* name : absent) EXPECT_FALSE(record.contains(name)) << name << " " << record.dump();
        };
    }

    // Members are built in this order: the clock is held still before the sandbox starts, and the
    // sandbox exists before the walk that refers to it.
    test::StillClockScope still;  // one today for the test and the server
    Sandbox sandbox;  // the shipped demo data
    test::AttackWalk attack{sandbox};
};

TEST_F(StoredKeysAttacksTest, AStoredRecordKeepsItsColumnsOnly) {
    auto contacts = [](const char* deptNo) {
        return [deptNo] {
            // The sent values differ from the expected ones so that an echo shows up: mobilePhone
            // goes out as 13999999999 and must come back as 13812345678, and rejectReason must
            // come back empty.
            Json apply{{"applyType", "B"},
                       {"personalInfoApplStatus", "0"},
                       {"applyDeptNo", deptNo},
                       {"auditResult", "通過"},
                       {"rejectReason", "無"},
                       {"mobilePhone", "13999999999"},
                       {"changeFields", {{{"changedFieldNo", "QQ_NO"}, {"currentValue", "10001999"}, {"previousValue", ""}}}}};
            return Json{{"personApplyB", apply}, {"deptNo", deptNo}};
        };
    };
    // The upload uses A0001's token, so it relies on SetUp having run.
    Json marriage{{"cashType", "1"}, {"spouseName", "周曉燕"}, {"spouseId", "440301199408094567"},
                  {"registDate", CampusClock().day(-10)},
                  {"appendix", test::uploadPicture(sandbox, attack.tokens["A0001"])}};  // a group backs one record
    // Each body starts from a fresh copy of the marriage, so forged figures do not leak into the
    // later updates.
    auto gift = [marriage](std::function<void(Json&)> change) {
        return [marriage, change] {
            Json sent = marriage;
            change(sent);
            return Json{{"cashgiftB", sent}, {"deptNo", "D999"}};
        };
    };
    attack.walk({
        {"A0001's contacts with another department and an audit result", "A0001",
         "hr/personalApply_savePersonalApplys.action", contacts("D999"), 200,
         stored("personApplyB", {{"applyDeptNo", "D100"}, {"mobilePhone", "13812345678"}, {"rejectReason", ""}},
                {"auditResult"})},
        {"A0002's contacts with A0001's department", "A0002", "hr/personalApply_savePersonalApplys.action",
         contacts("D100"), 200, stored("personApplyB", {{"empNo", "A0002"}}, {"auditResult"})},
        {"A0002's list keeps what her save kept", "A0002", "hr/personalApply_queryPersonalApplys.action",
         [] { return Json::object(); }, 200,
         [](const Json& answer) {
             const Json list = answer.value("personApplyBs", Json::array());
             // Stops here on an empty list, because list[0] below would be out of range.
             ASSERT_FALSE(list.empty());
             EXPECT_FALSE(list[0].contains("auditResult")) << list[0].dump();
         }},
        {"A0001's marriage gift with its amount, state and pay month", "A0001",
         "hr/cashgiftApply_insertCashgiftApply.action",
         gift([](Json& g) {
             g["cashMoney"] = "999999";
             g["status"] = "2";
             g["payMonth"] = "2016-01";
             g["applyDeptNo"] = "D999";
         }),
         200,
         [this](const Json& answer) {
             stored("cashgiftB", {{"status", "0"}, {"applyDeptNo", "D100"}, {"spouseName", "周曉燕"}},
                    {"cashMoney", "payMonth"})(answer);
             // Keeps the new record's id for the two updates below; it is null if the insert
             // returned none.
             attack.kept["gift"] = answer.value("cashgiftB", Json::object()).value("cashgiftApplyBId", Json());
         }},
        {"A0001 saves it again with an amount", "A0001", "hr/cashgiftApply_updateCashgift.action",
         [&] {
             // Built by reference capture when the step runs, because the id is not yet known
             // while the list of steps is being put together.
             Json sent = marriage;
             sent["cashgiftApplyBId"] = attack.kept["gift"];
             sent["cashMoney"] = "999999";
             return Json{{"cashgiftB", sent}};
         },
         200, stored("cashgiftB", {{"status", "0"}}, {"cashMoney"})},
        {"A0002 saves A0001's gift", "A0002", "hr/cashgiftApply_updateCashgift.action",
         [&] {
             // Carries no forged figure, so the sender is what sets it apart from a plain update,
             // and 551 is the expected refusal.
             Json sent = marriage;
             sent["cashgiftApplyBId"] = attack.kept["gift"];
             return Json{{"cashgiftB", sent}};
         },
         551},
    });
}

}  // namespace
