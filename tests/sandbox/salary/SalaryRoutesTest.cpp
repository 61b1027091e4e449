#include <gtest/gtest.h>

#include "platform/foundation/Calendar.h"
#include "sandbox/Sandbox.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped salary seed, answered for the employee of the token.
class SalaryRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        mine = sandbox.issueSession("A0001");
        other = sandbox.issueSession("A0002");
        auto now = Calendar().components(Date::now());
        latestYear = now.month == 1 ? now.year - 1 : now.year;
        latestMonth = now.month == 1 ? 12 : now.month - 1;
    }
    Answer call(const std::string& method, const std::string& path, const std::string& token, const Json& body) {
        Request r;
        r.method = method;
        r.path = "vlhb/" + path;
        r.headers.emplace("token", token);
        if (method == "GET") {
            for (auto it = body.begin(); it != body.end(); ++it) r.params.emplace(it.key(), jsonAsText(it.value()));
        } else {
            r.body = body.dump();
        }
        return sandbox.dispatch(r);
    }
    Json payslip(const std::string& token, int year, int month, const std::string& empNo) {
        auto a = call("GET", "au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", token,
                      Json{{"year", year}, {"month", month}, {"empNo", empNo}});
        return parseJson(a.body).value_or(Json()).value("salary", Json());
    }

    Sandbox sandbox;
    std::string mine, other;
    int latestYear = 0, latestMonth = 0;
};

TEST_F(SalaryRoutesTest, PayslipsAreTheTokensEmployeesWhateverEmpNoTheRequestCarries) {
    Json own = payslip(mine, latestYear, latestMonth, "A0002");
    ASSERT_TRUE(own.is_object());
    EXPECT_EQ(own["empNo"], "A0001");
    EXPECT_EQ(own["signStatus"], "0");  // the latest month starts unsigned
    Json theirs = payslip(other, latestYear, latestMonth, "A0001");
    EXPECT_EQ(theirs["empNo"], "A0002");
    EXPECT_NE(theirs["salaryInfoId"], own["salaryInfoId"]);

    // Signing needs the employee's own payslip id of that month.
    Json signWithOthersId{{"year", latestYear}, {"month", latestMonth}, {"salaryId", theirs["salaryInfoId"]}};
    EXPECT_EQ(call("POST", "au/employeeSearch_signSalary.action", mine, signWithOthersId).status, 551);
    Json sign{{"year", latestYear}, {"month", latestMonth}, {"salaryId", own["salaryInfoId"]}};
    EXPECT_EQ(call("POST", "au/employeeSearch_signSalary.action", mine, sign).status, 200);
    EXPECT_EQ(payslip(mine, latestYear, latestMonth, "A0001")["signStatus"], "1");
    EXPECT_EQ(payslip(other, latestYear, latestMonth, "A0002")["signStatus"], "0");

    // Outside the year held there is no payslip.
    EXPECT_TRUE(payslip(mine, latestYear + 1, latestMonth, "A0001").is_null());
}

TEST_F(SalaryRoutesTest, ReportsAreKeptPerEmployeeAndMonth) {
    Json month{{"year", latestYear}, {"month", latestMonth}, {"empNo", "A0002"}};
    auto list = [&](const std::string& token) {
        auto a = call("POST", "hr/wageInfo_queryComplaintsByMonth.action", token, month);
        return parseJson(a.body).value_or(Json())["complaintRecList"];
    };
    const std::size_t before = list(mine).size();
    char target[8];
    std::snprintf(target, sizeof target, "%04d%02d", latestYear, latestMonth);
    Json report{{"complain", {{"target", target}, {"targetScope", "加班費"}, {"complainContent", "少算兩小時"}}}};
    EXPECT_EQ(call("POST", "party/partyComplaintRec_saveComplaint.action", mine, report).status, 200);
    EXPECT_EQ(list(mine).size(), before + 1);
    EXPECT_EQ(list(mine).back()["complainContent"], "少算兩小時");
    EXPECT_EQ(list(other).size(), before);
    Json empty{{"complain", {{"target", target}, {"complainContent", ""}}}};
    EXPECT_EQ(call("POST", "party/partyComplaintRec_saveComplaint.action", mine, empty).status, 552);
}

TEST_F(SalaryRoutesTest, AgreeingToTheNoticeIsKeptWithTheUser) {
    auto agreed = [&] {
        auto a = call("POST", "au/queryUser.action", other, Json::object());
        return parseJson(a.body).value_or(Json())["loginUserInfo"].value("isAgreeEsalary", "");
    };
    EXPECT_EQ(agreed(), "N");
    EXPECT_EQ(call("POST", "au/affirmESalary.action", other, Json{{"isAgree", "Y"}}).status, 200);
    EXPECT_EQ(agreed(), "Y");
}

}  // namespace
