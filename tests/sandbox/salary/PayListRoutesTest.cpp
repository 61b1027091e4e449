/*
 * Sends POST requests straight to a Sandbox object and checks the JSON and status it answers for
 * the salary report and for bank-card applications. Googletest builds a new fixture, and with it a
 * new Sandbox, for each test, so the tests share no fixture members. Requests pass through one
 * helper that carries a session token; swapping the two employees' tokens is how the tests check
 * ownership. Within a test the order of calls matters, since deletes, updates and submits change
 * what later calls find.
 */
#include <gtest/gtest.h>

#include "sandbox/Sandbox.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped pay-list seed: a year of payslips and bank-card applications.
class PayListRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        mine = sandbox.issueSession("A0001");
        other = sandbox.issueSession("A0002");
        auto now = sandbox.clock().today();
        // A zero-based month index: one is taken off because months count from 1, one more to step
        // back a month. January 2026 gives 24311, which divides back into year 2025 and month 11 +
        // 1 = December.
        lastMonth = now.year * 12 + now.month - 2;
    }
    // The status is written only when a pointer is given; a body that does not parse comes back as
    // null Json.
    Json post(const std::string& path, const std::string& token, const Json& body, int* status = nullptr) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/" + path;
        r.headers.emplace("token", token);
        r.body = body.dump();
        Answer a = sandbox.dispatch(r);
        if (status) *status = a.status;
        return parseJson(a.body).value_or(Json());
    }
    // Both arguments count back from last month and both ends are included, so (2, 0) asks for
    // three months.
    Json report(int fromMonthsBack, int toMonthsBack) {
        int from = lastMonth - fromMonthsBack, to = lastMonth - toMonthsBack;
        return post("hr/wageInfo_querySalaryReport.action", mine,
                    Json{{"startYear", from / 12}, {"startMonth", from % 12 + 1}, {"endYear", to / 12},
                         {"endMonth", to % 12 + 1}});
    }

    // Declared before the sandbox so that it is constructed first and destroyed last.
    test::StillClockScope still;  // one today for the test and the server
    Sandbox sandbox;
    std::string mine, other;
    int lastMonth = 0;
};

// Payslips run from January 2016 (the salary seed's first month) to last month.
TEST_F(PayListRoutesTest, TheReportCoversTheAskedMonthsOfTheMonthsOfPayslips) {
    const int firstMonth = 2016 * 12;
    // Five months before January 2016, so the request starts at August 2015.
    Json whole = report(lastMonth - firstMonth + 5, 0);  // reaches back past the payslips: cut to theirs
    ASSERT_EQ(whole["salaryList"].size(), std::size_t(lastMonth - firstMonth + 1));
    EXPECT_EQ(whole["factEYear"], lastMonth / 12);
    EXPECT_EQ(whole["factEMonth"], lastMonth % 12 + 1);
    EXPECT_EQ(whole["factSYear"], 2016);
    EXPECT_EQ(whole["factSMonth"], 1);

    Json three = report(2, 0);
    ASSERT_EQ(three["salaryList"].size(), 3u);
    double total = 0;
    // Each month's pay is a string and needs parsing, while the total and average are numbers.
    for (auto& m : three["salaryList"]) total += std::stod(m["realPaySalary"].get<std::string>());
    EXPECT_NEAR(three["salaryCount"].get<double>(), total, 0.005);
    EXPECT_NEAR(three["avgSalary"].get<double>(), total / 3, 0.01);

    // January to December 2015, a range that ends just before the first payslip.
    EXPECT_TRUE(report(lastMonth - firstMonth + 12, lastMonth - firstMonth + 1)["salaryList"].empty());
}

TEST_F(PayListRoutesTest, ApplicationsAreTheEmployeesOwnAndOnlyOpenOrRejectedOnesDelete) {
    Json own = post("hr/DebitCardApply_queryDebitCards.action", mine, Json::object())["debitCardApplyB"];
    Json theirs = post("hr/DebitCardApply_queryDebitCards.action", other, Json::object())["debitCardApplyB"];
    ASSERT_EQ(own.size(), 6u);
    ASSERT_EQ(theirs.size(), 3u);
    EXPECT_EQ(theirs[0]["creater"], "A0002");

    auto idOf = [&](const std::string& status) {
        for (auto& a : own)
            if (a["debitCardApplyStatus"] == status) return a["debitCardApplyHId"];
        return Json();
    };
    int status = 0;
    post("hr/DebitCardApply_deleteDebitCard.action", mine, Json{{"debitCardApplyHId", idOf("1")}}, &status);
    EXPECT_EQ(status, 551);
    // Another employee's id is not found among the caller's applications.
    post("hr/DebitCardApply_deleteDebitCard.action", other, Json{{"debitCardApplyHId", idOf("0")}}, &status);
    EXPECT_EQ(status, 551);
    // The refused attempts above left the rows alone, so this one delete takes the six
    // applications to five.
    post("hr/DebitCardApply_deleteDebitCard.action", mine, Json{{"debitCardApplyHId", idOf("X")}}, &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(post("hr/DebitCardApply_queryDebitCards.action", mine, Json::object())["debitCardApplyB"].size(), 5u);
}

TEST_F(PayListRoutesTest, ANewApplicationIsStoredChangedAndSubmittedOnce) {
    // A0002 has nothing under review, so she may file one.
    Json debit{{"currentBankCardNo", "6217000010012345678"}, {"currentBankName", "中國銀行"},
               {"currentBankCardOwner", "李美麗"}, {"affixGroupNo", test::uploadPicture(sandbox, other)},
               {"debitCardApplyStatus", "1"}};
    Json stored = post("hr/DebitCardApply_insertDebitCard.action", other, Json{{"debitB", debit}, {"deptNo", "D1"}})["debitB"];
    EXPECT_EQ(stored["debitCardApplyStatus"], "0");  // the sandbox decides the state, not the caller
    EXPECT_EQ(stored["creater"], "A0002");
    ASSERT_TRUE(stored["debitCardApplyHId"].is_number());
    EXPECT_FALSE(jsonText(stored, "debitCardFormNo").empty());

    // The whole stored record goes back with one field changed, so it still carries its id.
    stored["currentBankName"] = "鳳陵銀行";
    Json updated = post("hr/DebitCardApply_updateDebitCard.action", other, Json{{"debitB", stored}})["debitB"];
    EXPECT_EQ(updated["currentBankName"], "鳳陵銀行");

    Json submit{{"debitCardApplyHId", stored["debitCardApplyHId"]}, {"state", "1"}};
    int status = 0;
    // Tried while the application is still open, so the refusal comes from ownership and not from
    // its state.
    post("hr/DebitCardApply_updateDebitCardState.action", mine, submit, &status);
    EXPECT_EQ(status, 551);  // not the caller's
    post("hr/DebitCardApply_updateDebitCardState.action", other, submit, &status);
    EXPECT_EQ(status, 200);
    post("hr/DebitCardApply_updateDebitCardState.action", other, submit, &status);
    EXPECT_EQ(status, 551);  // submitted once
    // The same record was accepted for update before the submit; only the state has changed since.
    stored["currentBankName"] = "交通銀行";
    post("hr/DebitCardApply_updateDebitCard.action", other, Json{{"debitB", stored}}, &status);
    EXPECT_EQ(status, 551);  // and no longer changed
    Json own = post("hr/DebitCardApply_queryDebitCards.action", other, Json::object())["debitCardApplyB"];
    EXPECT_EQ(own[0]["debitCardApplyStatus"], "1");

    Json cards = post("hr/DebitCardApply_queryOldCards.action", mine, Json::object())["empDebitCardInfo"];
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]["empNo"], "A0001");
}

}  // namespace
