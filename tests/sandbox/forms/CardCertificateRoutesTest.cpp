#include <gtest/gtest.h>

#include <fstream>

#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

class CardCertificateRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = home / "data";
        std::filesystem::create_directories(data);
        Json seed = {{"personalInfo", {{"A0001", {{"empName", "王小明"}, {"deptNo", "D100"}}}}},
                     {"nightShiftDays", {"2016-11-10"}},
                     {"exceptCounts", {{"2016-11", {{"U", 1}}}}}};
        std::ofstream(data / "card-certificate.json") << seed.dump();
        // A0001's one exception, not applied for yet; the shipped sign-off models.
        Json row{{"cardExceptApplyBId", 7000}, {"exceptionDate", "2016-11-25T00:00:00"}, {"exceptionTypeNo", "U"},
                 {"exceptionTypeDesc", "上班未刷卡"}, {"empNo", "A0001"}};
        std::ofstream(data / "applications.json") << Json{{"A0001", {{"cardExcepts", Json::array({row})}}}}.dump();
        std::filesystem::copy_file(Sandbox::defaultDataDir() / "forms" / "sign-off.json", data / "sign-off.json");
        // The sign-off's department steps are signed in the applicant's department.
        std::filesystem::copy_file(Sandbox::defaultDataDir() / "profile" / "employees.json", data / "employees.json");
        sandbox = std::make_unique<Sandbox>(data);
        mine = sandbox->issueSession("A0001");
        other = sandbox->issueSession("A0002");
    }
    Json call(const std::string& method, const std::string& path, const std::string& token, const Json& body) {
        Request r;
        r.method = method;
        r.path = "vlhb/hr/" + path;
        r.headers.emplace("token", token);
        if (method == "GET")
            for (auto it = body.begin(); it != body.end(); ++it) r.params.emplace(it.key(), jsonAsText(it.value()));
        else
            r.body = body.dump();
        return parseJson(sandbox->dispatch(r).body).value_or(Json());
    }
    Json count(const std::string& token) {
        return call("GET", "CardExceptApply_queryCardExceptCount.action", token,
                    Json{{"exceptDate", "2016-11-25T00:00:00"}})["exceptCount"];
    }

    test::TempHome home;
    std::filesystem::path data;
    std::unique_ptr<Sandbox> sandbox;
    std::string mine, other;
};

TEST_F(CardCertificateRoutesTest, SavedExceptionsCountForTheirOwnerAndMonth) {
    EXPECT_EQ(count(mine), (Json{{"U", 1}, {"V", 0}}));
    Json saved = call("POST", "CardExceptApply_insertCardExcept.action", mine,
                      Json{{"cardExcept", {{"cardExceptApplyBId", 7000}}},
                           {"deptNo", "D100"}})["cardExcept"];
    EXPECT_FALSE(saved["cardExceptApplyNo"].get<std::string>().empty());
    EXPECT_EQ(saved["cardExceptApplyStatus"], "0");
    EXPECT_EQ(saved["applyEmpName"], "王小明");
    EXPECT_EQ(count(mine)["U"], 2);
    EXPECT_EQ(count(other)["U"], 1);  // the seeded month, without A0001's new one
}

TEST_F(CardCertificateRoutesTest, ShiftsAndStatesAnswerAsTheFormsRead) {
    auto shiftOf = [&](const std::string& day) {
        return call("POST", "LeaveApply_queryWorkClass.action", mine, Json{{"leaveStartTime", day}})["workClass"][0];
    };
    EXPECT_EQ(shiftOf("2016-11-10")["workStartTimeAm"], "20:00");
    EXPECT_EQ(shiftOf("2016-11-25")["workStartTimeAm"], "08:00");
    Json cer = call("POST", "certificateApply_insertCashgiftApply.action", mine,
                    Json{{"cerB", {{"certificateTypeDesc", "在職證明"}}}})["cerB"];
    EXPECT_FALSE(call("POST", "certificateApply_updateCertificateApplyHState.action", mine,
                      Json{{"certificateApplyHId", cer["certificateApplyHId"]}, {"status", "4"}})
                     .contains("status"));
    EXPECT_EQ(call("POST", "certificateApply_updateCertificateApplyHState.action", mine,
                   Json{{"certificateApplyHId", cer["certificateApplyHId"]}, {"status", "2"}}),
              (Json{{"status", "2"}}));
}

// Saves, updates, state changes and sign-off starts are kept: the lists read them back.
TEST_F(CardCertificateRoutesTest, SavedApplicationsAreWhatTheListsShowAfterwards) {
    auto list = [&](const char* path, const char* key) {
        return call("POST", path, mine, Json{{"page", 1}, {"pageSize", 10}})[key];
    };
    Json card = call("POST", "CardExceptApply_insertCardExcept.action", mine,
                     Json{{"cardExcept", {{"cardExceptApplyBId", 7000}}},
                          {"deptNo", "D100"}})["cardExcept"];
    card["exceptionReason"] = "忘記帶卡";
    EXPECT_EQ(call("POST", "CardExceptApply_updateCardExcept.action", mine, Json{{"cardExceptApplyB", card}}),
              (Json{{"success", true}}));
    Json cards = list("CardExceptApply_queryCardExcepts.action", "cardException");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]["exceptionReason"], "忘記帶卡");
    EXPECT_EQ(cards[0]["cardExceptApplyStatus"], "0");

    Json cer = call("POST", "certificateApply_insertCashgiftApply.action", mine,
                    Json{{"cerB", {{"certificateTypeDesc", "婚育證明"}, {"partnerName", "陳美玲"}}}})["cerB"];
    // A new certificate is dated by the server, and an update keeps that date.
    const std::string applied = jsonText(cer, "applyDate");
    EXPECT_EQ(applied.size(), 19u) << cer.dump();
    cer["partnerName"] = "陳美華";
    cer["applyDate"] = "1999-01-01T00:00:00";
    call("POST", "certificateApply_updateCertificateApply.action", mine, Json{{"cerB", cer}});
    Json cers = list("certificateApply_queryCertificateApply.action", "cerBs");
    ASSERT_EQ(cers.size(), 1u);
    EXPECT_EQ(cers[0]["partnerName"], "陳美華");
    EXPECT_EQ(cers[0]["applyDate"], applied);

    Request start;
    start.method = "POST";
    start.path = "vlhb/workflow/workFlow_startProcessByFormNo.action";
    start.headers.emplace("token", mine);
    start.body = Json{{"formNo", "HRM002-VLHB"}, {"userOrderId", card["cardExceptApplyHId"]}, {"vars", Json::object()},
                      {"modeles", test::signOffChain(*sandbox, mine, "HRM002-VLHB")}}
                     .dump();
    Answer started = sandbox->dispatch(start);
    EXPECT_EQ(started.status, 200) << started.body;
    EXPECT_EQ(list("CardExceptApply_queryCardExcepts.action", "cardException")[0]["cardExceptApplyStatus"], "S");
}

// Updates change the caller's own applications only, those saved in this run included.
TEST_F(CardCertificateRoutesTest, UpdatesChangeOnlyTheCallersApplications) {
    Json cer = call("POST", "certificateApply_insertCashgiftApply.action", mine,
                    Json{{"cerB", {{"certificateType", "1"}}}})["cerB"];
    Json except = call("POST", "CardExceptApply_insertCardExcept.action", mine,
                       Json{{"cardExcept", {{"cardExceptApplyBId", 7000}}}})["cardExcept"];
    struct Update {
        const char* path;
        Json body;
    } updates[] = {
        {"certificateApply_updateCertificateApply.action", Json{{"cerB", cer}}},
        {"certificateApply_updateCertificateApplyHState.action",
         Json{{"certificateApplyHId", cer["certificateApplyHId"]}, {"status", "2"}}},
        {"CardExceptApply_updateCardExcept.action", Json{{"cardExceptApplyB", except}}},
    };
    for (const auto& update : updates) {
        SCOPED_TRACE(update.path);
        Json theirs = call("POST", update.path, other, update.body);
        EXPECT_EQ(theirs, (Json{{"errormessage", "申請記錄不存在或不是您的申請！"}}));
        Json own = call("POST", update.path, mine, update.body);
        EXPECT_FALSE(own.contains("errormessage")) << own.dump();
    }
    Json unknown = cer;
    unknown["certificateApplyHId"] = 123456789;
    unknown["certificateApplyBId"] = 123456789;
    EXPECT_EQ(call("POST", "certificateApply_updateCertificateApply.action", mine, Json{{"cerB", unknown}}),
              (Json{{"errormessage", "申請記錄不存在或不是您的申請！"}}));
}

}  // namespace
