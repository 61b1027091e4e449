#include <gtest/gtest.h>

#include <fstream>

#include "sandbox/Sandbox.h"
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
                      Json{{"cardExcept", {{"exceptionDate", "2016-11-25T00:00:00"}, {"exceptionTypeNo", "U"}}},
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
    Json saved = call("POST", "certificateApply_insertCashgiftApply.action", mine,
                      Json{{"cerB", {{"certificateType", "1"}}}})["cerB"];
    const long long head = jsonInt(saved, "certificateApplyHId", -1);
    EXPECT_EQ(call("POST", "certificateApply_updateCertificateApplyHState.action", mine,
                   Json{{"certificateApplyHId", head}, {"status", "2"}}),
              (Json{{"status", "2"}}));
    EXPECT_FALSE(call("POST", "certificateApply_updateCertificateApplyHState.action", mine,
                      Json{{"certificateApplyHId", head}, {"status", "4"}})
                     .contains("status"));
}

// Updates change the caller's own applications only, those saved in this run included.
TEST_F(CardCertificateRoutesTest, UpdatesChangeOnlyTheCallersApplications) {
    Json cer = call("POST", "certificateApply_insertCashgiftApply.action", mine,
                    Json{{"cerB", {{"certificateType", "1"}}}})["cerB"];
    Json except = call("POST", "CardExceptApply_insertCardExcept.action", mine,
                       Json{{"cardExcept", {{"exceptionDate", "2016-11-25T00:00:00"}, {"exceptionTypeNo", "U"}}}})["cardExcept"];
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
        EXPECT_EQ(theirs, (Json{{"errormessage", "不能修改他人的申請！"}}));
        Json own = call("POST", update.path, mine, update.body);
        EXPECT_FALSE(own.contains("errormessage")) << own.dump();
    }
    Json unknown = cer;
    unknown["certificateApplyHId"] = 123456789;
    EXPECT_EQ(call("POST", "certificateApply_updateCertificateApply.action", mine, Json{{"cerB", unknown}}),
              (Json{{"errormessage", "申請記錄不存在！"}}));
}

}  // namespace
