#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include <algorithm>
#include <string>
#include <vector>

#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data: A0001's rejected birth gift 61005 and A0002's filings 71002
// (rejected) and 71003 (in sign-off), each with a message to its applicant; A0001's
// leave 5901, punch card 7901, certificate 9901, mobile change 60019 and bank card
// B20160526001, each with a message to him.
class ApplicationNoticeRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        a0001 = sandbox->issueSession("A0001");
        a0002 = sandbox->issueSession("A0002");
    }
    Answer call(const std::string& path, const std::string& token, const Json& body) {
        return test::postToSandbox(*sandbox, path, token, body);
    }
    Answer notice(const std::string& token, const std::string& bid, int type) {
        return call("hr/Notice_queryNoticeByBId.action", token, Json{{"bid", bid}, {"noticeType", type}});
    }
    std::vector<std::string> links(const std::string& token) {
        Json answer = parseJson(call("au/personalsetupservice_queryUserMessageByType.action", token,
                                     Json{{"messageType", "E"}, {"isPubNotice", "N"}})
                                    .body)
                          .value_or(Json());
        std::vector<std::string> out;
        if (const Json* list = jsonFind(answer, "message"); list && list->is_array())
            for (const Json& m : *list) out.push_back(jsonText(m, "messageLink"));
        return out;
    }

    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::string a0001, a0002;
};

// A message about an application reaches its applicant only, and its notice is the
// applicant's own record as it stands, never another employee's.
TEST_F(ApplicationNoticeRoutesTest, AnApplicationsNoticeIsItsApplicantsOwnRecordAsItStands) {
    auto has = [](const std::vector<std::string>& list, const std::string& link) {
        return std::find(list.begin(), list.end(), link) != list.end();
    };
    EXPECT_TRUE(has(links(a0001), "E|61005|7"));
    EXPECT_FALSE(has(links(a0001), "E|71003|4"));
    EXPECT_TRUE(has(links(a0002), "E|71003|4"));
    EXPECT_FALSE(has(links(a0002), "E|61005|7"));
    EXPECT_TRUE(has(links(a0001), "E|5901|2"));
    EXPECT_FALSE(has(links(a0002), "E|5901|2"));

    struct Case {
        const char* who;
        const std::string& token;
        const char* bid;
        int type;
        int status;
        const char* formNo;
    } cases[] = {
        {"own gift", a0001, "61005", 7, 200, "GA20250011"},
        {"another's gift", a0002, "61005", 7, 551, nullptr},
        {"own filing", a0002, "71003", 4, 200, nullptr},
        {"another's filing", a0001, "71003", 4, 551, nullptr},
        {"a gift's id as a filing", a0001, "61005", 4, 551, nullptr},
        {"no such id", a0001, "x", 7, 551, nullptr},
        {"own leave", a0001, "5901", 2, 200, nullptr},
        {"own mobile change", a0001, "60019", 5, 200, nullptr},
        {"another's punch card", a0002, "7901", 1, 551, nullptr},
        {"another's leave", a0002, "5901", 2, 551, nullptr},
        {"another's certificate", a0002, "9901", 3, 551, nullptr},
        {"another's mobile change", a0002, "60019", 5, 551, nullptr},
        {"another's identity change", a0002, "60002", 5, 551, nullptr},
        {"another's bank card", a0002, "B20160526001", 6, 551, nullptr},
        {"a leave as a certificate", a0001, "5901", 3, 551, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        Answer a = notice(c.token, c.bid, c.type);
        EXPECT_EQ(a.status, c.status) << a.body;
        if (c.status != 200) {
            EXPECT_EQ(a.body.find("王小明"), std::string::npos);
            EXPECT_EQ(a.body.find("李美麗"), std::string::npos);
            continue;
        }
        Json answer = parseJson(a.body).value_or(Json());
        EXPECT_EQ(jsonInt(answer, "noticeType"), c.type);
        ASSERT_TRUE(answer["notice"].is_object());
        if (c.formNo) EXPECT_EQ(answer["notice"]["formNo"], c.formNo);
    }

    // Every kind of personal-data notice the messages link to is the application itself,
    // with its change rows, so it opens the finished application, not a new one.
    const std::map<std::string, std::string> kinds{
        {"60002", "A"}, {"60008", "B"}, {"60011", "C"}, {"60014", "D"}, {"60019", "E"}};
    Json messages = parseJson(call("au/personalsetupservice_queryUserMessageByType.action", a0001,
                                   Json{{"messageType", "E"}, {"isPubNotice", "N"}})
                                  .body)
                        .value_or(Json::object());
    std::set<std::string> linked;
    for (const Json& m : messages.value("message", Json::array())) {
        const std::string link = jsonText(m, "messageLink");
        if (link.size() > 2 && link.ends_with("|5")) linked.insert(link.substr(2, link.size() - 4));
    }
    for (const auto& [bid, kind] : kinds) {
        SCOPED_TRACE(bid);
        EXPECT_TRUE(linked.count(bid));
        Json answer = parseJson(notice(a0001, bid, 5).body).value_or(Json::object());
        const Json apply = answer.value("notice", Json::object());
        EXPECT_EQ(jsonText(apply, "applyType"), kind);
        EXPECT_FALSE(apply.value("changeFields", Json::array()).empty());
    }

    // Set back to open, the gift's notice says so.
    ASSERT_EQ(call("hr/cashgiftApply_updateCashgiftApplyHState.action", a0001,
                   Json{{"cashgiftApplyHId", 62005}, {"state", "0"}})
                  .status,
              200);
    Json now = parseJson(notice(a0001, "61005", 7).body).value_or(Json());
    EXPECT_EQ(now["notice"]["status"], "0");
}

// The notices open records a person can act on: the bank-card notice the
// employee's own rejected application, with its reason, which takes a change and goes out
// again; the punch-card notice's times on its exception's day; the leave's schedule on its
// day, a class of the list and an agent the form takes.
TEST_F(ApplicationNoticeRoutesTest, SeededNoticesOpenRecordsAPersonCanActOn) {
    Json card = parseJson(notice(a0001, "B20160526001", 6).body).value_or(Json::object())["notice"];
    EXPECT_EQ(card["debitCardFormNo"], "B20160526001");
    EXPECT_EQ(card["debitCardApplyStatus"], "X");
    EXPECT_EQ(card["rejectReason"], "新卡戶名與本人姓名不符");
    EXPECT_EQ(card["empNo"], "A0001");
    card["currentBankCardOwner"] = "王小明";
    card["affixGroupNo"] = test::uploadPicture(*sandbox, a0001);  // the photos the notice asks for
    ASSERT_EQ(call("hr/DebitCardApply_updateDebitCard.action", a0001, Json{{"debitB", card}}).status, 200);
    ASSERT_EQ(call("hr/DebitCardApply_updateDebitCardState.action", a0001,
                   Json{{"debitCardApplyHId", card["debitCardApplyHId"]}, {"state", "1"}})
                  .status,
              200);
    Json sent = parseJson(notice(a0001, "B20160526001", 6).body).value_or(Json::object())["notice"];
    EXPECT_EQ(sent["debitCardApplyStatus"], "1");
    EXPECT_EQ(sent["currentBankCardOwner"], "王小明");

    Json punch = parseJson(notice(a0001, "7901", 1).body).value_or(Json::object())["notice"];
    const std::string day = jsonText(punch, "exceptionDate").substr(0, 10);
    EXPECT_EQ(jsonText(punch, "actualGoTime").substr(0, 10), day);
    EXPECT_EQ(jsonText(punch, "entranceGuardTime").substr(0, 10), day);

    Json leave = parseJson(notice(a0001, "5901", 2).body).value_or(Json::object())["notice"];
    EXPECT_EQ(jsonText(leave, "scheduleStartDate").substr(0, 10), jsonText(leave, "leaveStartTime").substr(0, 10));
    EXPECT_EQ(jsonText(leave, "scheduleEndDate").substr(0, 10), jsonText(leave, "leaveEndTime").substr(0, 10));
    Json classes = parseJson(call("hr/LeaveApply_queryLeaveType.action", a0001, Json::object()).body)
                       .value_or(Json::object())["leaveApplyBList"];
    EXPECT_TRUE(std::any_of(classes.begin(), classes.end(),
                            [&](const Json& c) { return c.value("leaveTypeValueDesc", Json()) == leave["leaveTypeValueDesc"]; }))
        << leave["leaveTypeValueDesc"];
    const std::string agent = jsonText(leave, "agentEmpNo");
    EXPECT_TRUE(std::regex_match(agent, std::regex("^[A-Z0-9][0-9]{5,7}$", std::regex::icase))) << agent;
    EXPECT_EQ(parseJson(call("hr/LeaveApply_queryEmpName.action", a0001, Json{{"empNo", agent}}).body)
                  .value_or(Json::object())["empName"],
              leave["agentEmpName"]);
}

}  // namespace
