/*
 * Sends welfare requests to an in-process sandbox as two employees and checks that the answers
 * follow the session token. Each test gets its own fixture, so a fresh sandbox and new tokens.
 * Calls go through post, which expects status 200 even for the employee with no data, so her case
 * shows as empty lists and maps, not as an error.
 */
#include <gtest/gtest.h>

#include "sandbox/Sandbox.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped welfare seed: A0001 has accounts, decisions and 23 payments; A0002 none.
class WelfareRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        mine = sandbox.issueSession("A0001");
        other = sandbox.issueSession("A0002");
    }
    // A wrong status is recorded but does not stop the test, and a body that fails to parse comes
    // back as a default Json, so the caller's own checks still run.
    Json post(const std::string& path, const std::string& token, const Json& body = Json::object()) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/" + path;
        r.headers.emplace("token", token);
        r.body = body.dump();
        Answer a = sandbox.dispatch(r);
        EXPECT_EQ(a.status, 200) << path;
        return parseJson(a.body).value_or(Json());
    }

    Sandbox sandbox;
    std::string mine, other;
};

TEST_F(WelfareRoutesTest, PartyFeesArePagedForTheTokensEmployee) {
    const char* path = "party/partyPayment_queryPayHistory.action";
    struct Page {
        // 23 rows at 10 a page give 10, 10 and 3; page 4 lies past the end and is empty, with the
        // total still 23.
        int page;
        std::size_t rows;
    } pages[] = {{1, 10}, {2, 10}, {3, 3}, {4, 0}};
    for (const auto& p : pages) {
        // The body names A0002, yet the rows must be A0001's: the token decides.
        Json a = post(path, mine, Json{{"empNo", "A0002"}, {"page", p.page}, {"pageSize", 10}});
        EXPECT_EQ(a["total"], 23);
        ASSERT_EQ(a["partyPaymentList"].size(), p.rows) << p.page;
        if (p.rows) EXPECT_EQ(a["partyPaymentList"][0]["empNo"], "A0001");
    }
    Json first = post(path, mine, Json{{"page", 1}, {"pageSize", 10}})["partyPaymentList"];
    // Newest first: two rows after 2016 season 2 comes 2015 season 4.
    EXPECT_EQ(first[0]["payYear"], 2016);
    EXPECT_EQ(first[0]["paySeason"], 2);
    EXPECT_EQ(first[2]["payYear"], 2015);
    EXPECT_EQ(first[2]["paySeason"], 4);

    Json none = post(path, other, Json{{"page", 1}, {"pageSize", 10}});
    EXPECT_EQ(none["total"], 0);
    EXPECT_TRUE(none["partyPaymentList"].empty());
}

TEST_F(WelfareRoutesTest, DecisionDetailsOnlyForTheirOwnEmployee) {
    Json list = post("au/employeeSearch_queryEmpDisReportPubs.action", mine)["disReportPubs"];
    // Stops here on a wrong count, because list[0] is read next.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0].contains("detail"));
    std::string reportNo = list[0]["reportNo"];
    Json detail = post("au/employeeSearch_queryEmpDisReportDetail.action", mine, Json{{"reportNo", reportNo}});
    EXPECT_FALSE(jsonText(detail["disReportDetail"], "termContent").empty());
    // The same valid reportNo under the other token answers 200 with an empty detail.
    Json foreign = post("au/employeeSearch_queryEmpDisReportDetail.action", other, Json{{"reportNo", reportNo}});
    EXPECT_TRUE(foreign["disReportDetail"].empty());
    EXPECT_TRUE(post("au/employeeSearch_queryEmpDisReportPubs.action", other)["disReportPubs"].empty());
}

TEST_F(WelfareRoutesTest, InsuranceAccountsWithAnEmptyYearAndNoneForAnotherEmployee) {
    Json a = post("au/employeeSearch_queryInsurance.action", mine);
    for (const char* code : {"A", "B", "C", "D", "F"}) EXPECT_TRUE(a["insuranceMap"].contains(code)) << code;
    // Account B is listed although its payment history is empty.
    EXPECT_TRUE(a["insuranceMap"]["B"]["payHistory"].empty());
    EXPECT_EQ(a["insuranceMap"]["D"]["inddeal"], 0.5);
    EXPECT_FALSE(a["insurancePolicyMap"]["A"].empty());
    Json b = post("au/employeeSearch_queryInsurance.action", other);
    EXPECT_TRUE(b["insuranceMap"].empty());
    EXPECT_TRUE(b["insurancePolicyMap"].empty());
}

}  // namespace
