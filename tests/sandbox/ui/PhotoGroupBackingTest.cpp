#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "sandbox/Sandbox.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

constexpr const char* kBacksAnother = "該附件已用於其他申請！";

// A0001's seeded records and the groups they name: her open data change PI20167001
// (application 60001) names group 1001, her open certificate application 9008 names 1513.
// Every request goes over the wire to a started server, as the app sends it.
class PhotoGroupBackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        ASSERT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
        token = sandbox->issueSession("A0001");
    }
    struct Reply {
        int status = 0;
        std::string error;
    };
    Reply post(const std::string& path, const Json& body) {
        auto res = client->Post(("/vlhb/" + path).c_str(), httplib::Headers{{"token", token}}, body.dump(),
                                "application/json");
        if (!res) return {};
        return {res->status, jsonText(parseJson(res->body).value_or(Json::object()), "errormessage")};
    }
    // The data change 60001 as she edits it: its own entries, its own group.
    static Json ownDataChange() {
        return Json{{"personApplyB",
                     {{"personalInfoApplyBId", 60001},
                      {"applyType", "A"},
                      {"affixGroupNo", "1001"},
                      {"changeFields", Json::array({{{"changedFieldNo", "ID_CARD_ADDRESS"},
                                                     {"currentValue", "廣東省深圳市龍華區民治街道200號"}},
                                                    {{"changedFieldNo", "NATION"}, {"currentValue", "03"}}})}}}};
    }
    static Json newDataChange(const std::string& group) {
        return Json{{"personApplyB", {{"applyType", "B"}, {"affixGroupNo", group},
                                      {"changeFields", Json::array({{{"changedFieldNo", "QQ_NO"}, {"currentValue", "12345"}}})}}}};
    }

    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;
    std::string token;
};

TEST_F(PhotoGroupBackingTest, AGroupBacksOneLiveRecordOfAnyKind) {
    struct Case {
        const char* what;
        const char* path;
        Json body;
        bool refused;
    };
    const Case cases[] = {
        {"a new data change on the group of PI20167001", "hr/personalApply_savePersonalApplys.action",
         newDataChange("1001"), true},
        {"a new leave on the group of certificate 9008", "hr/LeaveApply_insertLeave.action",
         Json{{"leaveApplyB", {{"applyEmpNo", "A0001"}, {"affixGroupNo", "1513"}}}}, true},
        {"a new certificate carrying the id of the one holding the group",
         "hr/certificateApply_insertCashgiftApply.action",
         Json{{"cerB", {{"certificateApplyBId", 9008}, {"certificateType", "1"}, {"affixNo", "1513"}}}}, true},
        {"a certificate on the group of PI20167001", "hr/certificateApply_insertCashgiftApply.action",
         Json{{"cerB", {{"certificateType", "1"}, {"certificateReason", "辦理簽證"}, {"affixNo", "1001"}}}}, true},
        {"PI20167001 saved again with its own group", "hr/personalApply_savePersonalApplys.action", ownDataChange(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Reply reply = post(c.path, c.body);
        if (c.refused) {
            EXPECT_EQ(reply.status, 551);
            EXPECT_EQ(reply.error, kBacksAnother);
        } else {
            EXPECT_EQ(reply.status, 200) << reply.error;
        }
    }
}

// A deleted record backs nothing: its group may back the next one.
TEST_F(PhotoGroupBackingTest, ADeletedRecordLetsItsGroupGo) {
    ASSERT_EQ(post("hr/personalApply_savePersonalApplys.action", newDataChange("1001")).error, kBacksAnother);
    ASSERT_EQ(post("hr/personalApply_deletePersonalApply.action", Json{{"personalInfoApplyBId", 60001}}).status, 200);
    const Reply again = post("hr/personalApply_savePersonalApplys.action", newDataChange("1001"));
    EXPECT_EQ(again.status, 200) << again.error;
}

}  // namespace
