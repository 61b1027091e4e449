/*
 * Sends requests straight into an in-process Sandbox and checks what the payslip, signing,
 * complaint and notice routes answer for the employee behind the token. The fixture opens sessions
 * for two employees and works out the latest month with a payslip; its tests change state through
 * one route and read it back through another, often as the second employee to show that nothing
 * leaked. The two seed tests build their own Sandbox under a manual clock instead, once for each
 * start time, because what they check depends on the date. The clock must be set before the
 * Sandbox is built.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/core/Clock.h"
#include "platform/foundation/Date.h"
#include "sandbox/Sandbox.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped salary seed, answered for the employee of the token.
class SalaryRoutesTest : public ::testing::Test {
protected:
    // The latest payslip is for the month before today's, so in January it is December of the year
    // before: on 5 January 2027 this gives 2026 and 12.
    void SetUp() override {
        mine = sandbox.issueSession("A0001");
        other = sandbox.issueSession("A0002");
        auto now = sandbox.clock().today();
        latestYear = now.month == 1 ? now.year - 1 : now.year;
        latestMonth = now.month == 1 ? 12 : now.month - 1;
    }
    // One set of fields serves both methods: for GET they become query parameters as text,
    // otherwise they are sent as a JSON body. The token travels in the header, apart from any
    // empNo among the fields.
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
    // Gives the payslip object, or a null Json when the answer has no salary, which is how the
    // tests recognise a month without a payslip.
    Json payslip(const std::string& token, int year, int month, const std::string& empNo) {
        auto a = call("GET", "au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", token,
                      Json{{"year", year}, {"month", month}, {"empNo", empNo}});
        return parseJson(a.body).value_or(Json()).value("salary", Json());
    }

    // GoogleTest builds a new fixture object for each test, so a signature or report made in one
    // test is not made on the Sandbox object of the next.
    Sandbox sandbox;
    std::string mine, other;
    int latestYear = 0, latestMonth = 0;
};

TEST_F(SalaryRoutesTest, PayslipsAreTheTokensEmployeesWhateverEmpNoTheRequestCarries) {
    // Asks with one employee's token and the other's number; the answer must follow the token. The
    // same is done the other way round below, so a route that always answered A0001 would fail.
    Json own = payslip(mine, latestYear, latestMonth, "A0002");
    ASSERT_TRUE(own.is_object());
    EXPECT_EQ(own["empNo"], "A0001");
    EXPECT_EQ(own["signStatus"], "0");  // the latest month starts unsigned
    Json theirs = payslip(other, latestYear, latestMonth, "A0001");
    EXPECT_EQ(theirs["empNo"], "A0002");
    EXPECT_NE(theirs["salaryInfoId"], own["salaryInfoId"]);

    // Signing needs the employee's own payslip id of that month.
    Json signWithOthersId{{"year", latestYear}, {"month", latestMonth}, {"salaryId", theirs["salaryInfoId"]}};
    // Tried before the valid signing, while the payslip is still unsigned, so the refusal comes
    // from the id and not from an earlier signature.
    EXPECT_EQ(call("POST", "au/employeeSearch_signSalary.action", mine, signWithOthersId).status, 551);
    Json sign{{"year", latestYear}, {"month", latestMonth}, {"salaryId", own["salaryInfoId"]}};
    EXPECT_EQ(call("POST", "au/employeeSearch_signSalary.action", mine, sign).status, 200);
    EXPECT_EQ(payslip(mine, latestYear, latestMonth, "A0001")["signStatus"], "1");
    // The same month of the other employee must stay unsigned, which shows that the signature is
    // kept by employee and not by month alone.
    EXPECT_EQ(payslip(other, latestYear, latestMonth, "A0002")["signStatus"], "0");

    // Outside the year held there is no payslip.
    EXPECT_TRUE(payslip(mine, latestYear + 1, latestMonth, "A0001").is_null());
}

// The month object names A0002 in both employees' requests, so the lists can differ only through
// the token.
TEST_F(SalaryRoutesTest, ReportsAreKeptPerEmployeeAndMonth) {
    Json month{{"year", latestYear}, {"month", latestMonth}, {"empNo", "A0002"}};
    auto list = [&](const std::string& token) {
        auto a = call("POST", "hr/wageInfo_queryComplaintsByMonth.action", token, month);
        return parseJson(a.body).value_or(Json())["complaintRecList"];
    };
    // The seed already holds reports, so the later checks compare with these counts instead of
    // fixed numbers.
    const std::size_t before = list(mine).size(), othersBefore = list(other).size();
    // Each sees his own seeded reports, HR's answers included, and none of the other's.
    for (const Json& theirs : list(other))
        for (const Json& own : list(mine)) EXPECT_NE(theirs["complainContent"], own["complainContent"]);
    // Six digits and the closing zero fit in the 8 bytes; October 2026 gives "202610".
    char target[8];
    std::snprintf(target, sizeof target, "%04d%02d", latestYear, latestMonth);
    Json report{{"complain",
                 {{"target", target}, {"complainType", "C"}, {"targetScope", "加班費"}, {"complainContent", "少算兩小時"}}}};
    EXPECT_EQ(call("POST", "party/partyComplaintRec_saveComplaint.action", mine, report).status, 200);
    EXPECT_EQ(list(mine).size(), before + 1);
    // A new report is expected at the end of the list. The test of forged fields below also finds
    // its saved report there.
    EXPECT_EQ(list(mine).back()["complainContent"], "少算兩小時");
    EXPECT_EQ(list(other).size(), othersBefore);
    Json empty{{"complain", {{"target", target}, {"complainContent", ""}}}};
    // Empty content is refused with 552, although the month it names is valid.
    EXPECT_EQ(call("POST", "party/partyComplaintRec_saveComplaint.action", mine, empty).status, 552);
}

// A report HR has answered (its dealResult) no longer waits, and so no longer counts among
// her waiting reports; one she files waits. The seed answers one of A0001's two reports,
// one of A0002's two and A0003's only one.
TEST_F(SalaryRoutesTest, AReportHrAnsweredWaitsNoMore) {
    struct Case {
        const char* userNo;
        std::size_t waiting;
    } cases[] = {{"A0001", 1}, {"A0002", 1}, {"A0003", 0}};
    // Read before anything is filed, so the 1 expected of A0003 at the end can come only from the
    // report filed in between.
    for (const Case& c : cases) EXPECT_EQ(sandbox.ledger().count(c.userNo, "pay feedback"), c.waiting) << c.userNo;
    char target[8];
    std::snprintf(target, sizeof target, "%04d%02d", latestYear, latestMonth);
    Json report{{"complain",
                 {{"target", target}, {"complainType", "C"}, {"targetScope", "加班費"}, {"complainContent", "少算兩小時"}}}};
    // An ASSERT, because the count after it says nothing if the report was not accepted.
    ASSERT_EQ(call("POST", "party/partyComplaintRec_saveComplaint.action", sandbox.issueSession("A0003"), report).status, 200);
    EXPECT_EQ(sandbox.ledger().count("A0003", "pay feedback"), 1u);
}

// A pay-anomaly report is about one of the employee's own payslips and a pay item of the
// code table, at most 100 characters; its kind and state are the server's. Each row forges
// one field of an otherwise sound report.
TEST_F(SalaryRoutesTest, APayReportIsCheckedAndItsKindAndStateAreTheServers) {
    // The range is read once, with A0002's token, and its first and last months are used for the
    // rows of both employees.
    auto range = parseJson(call("POST", "au/employeeSearch_querySalaryInfoStartDate.action", other, Json::object()).body)
                     .value_or(Json::object());
    const std::string last = jsonText(range, "salaryEndDate"), first = jsonText(range, "salaryStartDate");
    ASSERT_GE(last.size(), 7u);
    // Drops the separator of a date such as "2026-10", giving "202610", the form a report's target
    // takes.
    const std::string month = last.substr(0, 4) + last.substr(5, 2);
    const std::string firstMonth = first.substr(0, 4) + first.substr(5, 2);
    // The month before the first one held. Subtracting 1 from the number works except in January:
    // "202610" gives "202609", but "202601" has to become "202512" and not "202600".
    const std::string beforeFirst = firstMonth.substr(4) == "01"
                                        ? std::to_string(std::stoi(firstMonth.substr(0, 4)) - 1) + "12"
                                        : std::to_string(std::stoi(firstMonth) - 1);
    std::string hundred;
    // Each of these characters takes three bytes in UTF-8, so the text is 300 bytes long.
    // Accepting it and refusing one character more shows that the limit counts characters and not
    // bytes.
    for (int i = 0; i < 100; ++i) hundred += "薪";
    struct Case {
        const char* who;
        const char* key;
        Json value;
        int status;
    };
    // A bad text or code is answered with 552 and a month without a payslip of the employee with
    // 551. The rows that forge status, targetType or isRealName expect 200, because those values
    // are accepted and then replaced.
    const Case cases[] = {
        {"A0001", "complainContent", "少算兩小時", 200},
        {"A0002", "complainContent", hundred, 200},
        {"A0002", "complainContent", hundred + "薪", 552},
        {"A0001", "complainContent", "  \n ", 552},
        {"A0001", "status", "9", 200},
        {"A0002", "status", "4", 200},
        {"A0001", "targetType", "A", 200},
        {"A0001", "isRealName", "Y", 200},
        {"A0001", "complainType", "Z", 552},
        {"A0002", "complainType", "Q", 552},
        {"A0001", "targetScope", "任意", 552},
        {"A0002", "targetScope", "一廠", 552},  // a scope of the union's complaints
        {"A0001", "target", "209912", 551},
        {"A0002", "target", beforeFirst, 551},
        {"A0001", "target", firstMonth, 200},
        {"A0002", "target", month.substr(0, 4) + "13", 551},
    };
    // Each employee's list holds his own reports only: his seeded ones and those he filed.
    auto count = [&](const std::string& token, const std::string& target) {
        // Splits a target into the numbers the route takes: "202607" becomes year 2026 and month
        // 7, as std::stoi ignores the leading zero.
        return parseJson(call("GET", "hr/wageInfo_queryComplaintsByMonth.action", token,
                              Json{{"year", std::stoi(target.substr(0, 4))}, {"month", std::stoi(target.substr(4))}})
                             .body)
            .value_or(Json::object())["complaintRecList"]
            .size();
    };
    // Taken before the first row files anything, so the totals at the end can be split into seeded
    // and filed reports.
    const std::size_t seededMine = count(mine, month), seededOther = count(other, month);
    std::map<std::string, std::size_t> filed;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " " + c.key + " " + jsonAsText(c.value));
        Json report{{"target", month},     {"complainType", "C"}, {"isRealName", "N"},
                    {"targetType", "F"},   {"status", "1"},       {"targetScope", "加班費"},
                    {"complainContent", "少算兩小時"}};
        // Overwrites one field of the sound report, so an unexpected status points to that field.
        report[c.key] = c.value;
        const std::string& token = std::string(c.who) == "A0001" ? mine : other;
        EXPECT_EQ(call("POST", "party/partyComplaintRec_saveComplaint.action", token, Json{{"complain", report}}).status,
                  c.status);
        // A refused report has nothing to read back. That it was not stored either is shown by the
        // counts after the loop.
        if (c.status != 200) continue;
        const std::string target = jsonText(report, "target");
        // Reads the month the report was filed on, which differs from the usual one in the row
        // that targets the first month.
        Json rows = parseJson(call("GET", "hr/wageInfo_queryComplaintsByMonth.action", token,
                                   Json{{"year", std::stoi(target.substr(0, 4))}, {"month", std::stoi(target.substr(4))}})
                                  .body)
                        .value_or(Json::object())["complaintRecList"];
        ASSERT_FALSE(rows.empty());
        Json& saved = rows.back();
        EXPECT_EQ(saved["target"], target);
        EXPECT_EQ(saved["complainType"], "C");
        // The saved values are compared with the sound report's and not with those sent: a
        // targetType of "A" must read back as "F", and a status of "9" as "1".
        EXPECT_EQ(saved["targetType"], "F");
        EXPECT_EQ(saved["isRealName"], "N");
        EXPECT_EQ(saved["status"], "1");
        EXPECT_EQ(saved["targetScope"], "加班費");
        // Counted by employee and month together, as in "A0001202610", so a report on the first
        // month does not enter the total of the last.
        ++filed[std::string(c.who) + target];
    }
    // When the first and last months differ, the accepted rows add 4 reports for A0001 and 2 for
    // A0002. A refused report that was stored all the same would make the count too high.
    EXPECT_EQ(count(mine, month), seededMine + filed["A0001" + month]);
    EXPECT_EQ(count(other, month), seededOther + filed["A0002" + month]);
}

TEST_F(SalaryRoutesTest, AgreeingToTheNoticeIsKeptWithTheUser) {
    // Asks the server anew at each call, so the second reading shows what was kept and not what
    // the affirming request answered.
    auto agreed = [&] {
        auto a = call("POST", "au/queryUser.action", other, Json::object());
        return parseJson(a.body).value_or(Json())["loginUserInfo"].value("isAgreeEsalary", "");
    };
    EXPECT_EQ(agreed(), "N");
    EXPECT_EQ(call("POST", "au/affirmESalary.action", other, Json{{"isAgree", "Y"}}).status, 200);
    EXPECT_EQ(agreed(), "Y");
}

// The seeded pay-anomaly reports are on payslips they speak truly of, filed after the
// month they are about and listed from the moment they were filed: five reports on
// August to October 2026, A0001's on October filed on 3 November. A report that 全勤獎
// was not paid is on a month whose sheet pays none.
TEST(SalaryRoutesSeedTest, SeededReportsAgreeWithTheirMonthAndAreFiledByNow) {
    // The expected count goes from 4 to 5 between the first two instants, as the last report is
    // filed. The later ones, past a month's end and a year's end, must still find the same 5.
    const std::pair<const char*, std::size_t> instants[] = {
        {"2026-11-02T10:00:00", 4}, {"2026-11-03T09:12:00", 5}, {"2026-12-01T00:30:00", 5},
        {"2027-01-01T08:00:00", 5}, {"2027-03-05T12:00:00", 5}};
    for (const auto& [campus, reportsFiled] : instants) {
        SCOPED_TRACE(campus);
        // Declared inside the loop and before the Sandbox, so each instant has its own clock and
        // that clock outlives the server reading it.
        ManualClockScope scope;
        const auto at = CampusClock::read(campus);
        ASSERT_TRUE(at);
        scope.clock().setWallNow(WallTime(std::chrono::seconds(static_cast<long long>(at->timeIntervalSince1970()))));
        // Built after the time is set, so it starts at the instant under test and not at the real
        // time.
        Sandbox sandbox;
        const std::string now = sandbox.clock().text();
        const auto today = sandbox.clock().today();
        std::size_t seen = 0, aboutTheAward = 0;
        for (const char* empNo : {"A0001", "A0002", "A0003", "A0004", "A0005", "A0006"}) {
            const std::string token = sandbox.issueSession(empNo);
            auto ask = [&](const char* path, const Json& params) {
                Request r;
                r.method = "GET";
                r.path = std::string("vlhb/") + path;
                r.headers.emplace("token", token);
                for (auto it = params.begin(); it != params.end(); ++it) r.params.emplace(it.key(), jsonAsText(it.value()));
                return parseJson(sandbox.dispatch(r).body).value_or(Json::object());
            };
            // Goes back 13 months from the month before today. From 5 March 2027 that is February
            // 2027 to February 2026, which still takes in August to October 2026.
            for (int index = today.year * 12 + today.month - 2, back = 0; back < 13; ++back, --index) {
                const int year = index / 12, month = index % 12 + 1;
                char target[8], filedFrom[24];
                std::snprintf(target, sizeof target, "%04d%02d", year, month);
                // The first moment of the month after the one reported on. Adding 1 to the index
                // before splitting it carries over the year: for December 2026 it gives
                // "2027-01-01T00:00:00".
                std::snprintf(filedFrom, sizeof filedFrom, "%04d-%02d-01T00:00:00", (index + 1) / 12, (index + 1) % 12 + 1);
                Json reports = ask("hr/wageInfo_queryComplaintsByMonth.action", Json{{"year", year}, {"month", month}});
                for (Json& report : reports["complaintRecList"]) {
                    SCOPED_TRACE(std::string(empNo) + " " + target + " " + report.dump());
                    ++seen;
                    const std::string filed = jsonText(report, "createDate");
                    // These are compared as text, which follows time because the fields have fixed
                    // widths and run from year to second.
                    EXPECT_LE(filed, now);
                    EXPECT_GE(filed, filedFrom);
                    // The remaining check concerns reports about the award alone; the others have
                    // had their dates checked by now.
                    if (jsonText(report, "complainContent").find("全勤獎") == std::string::npos) continue;
                    ++aboutTheAward;
                    Json awards = ask("au/employeeSearch_queryWagesPlus.action", Json{{"condition", "A1"}, {"month", target}});
                    for (Json& row : awards["wagesPluses"]) EXPECT_NE(row["categoryName"], "全勤獎");
                }
            }
        }
        EXPECT_EQ(seen, reportsFiled);
        // Without this count the check on awards could pass by finding no such report at all.
        EXPECT_EQ(aboutTheAward, 1u);
    }
}

}  // namespace

namespace {

// Which of A0001's payslips were signed is a fact of their calendar months: September
// 2026 reads signed and July 2026 unsigned on a server started on any later day, and a
// payslip issued after the seeded ones (October on) waits for his signature. A month
// without a bonus sends it as money, as a month with one does.
TEST(SalaryRoutesSeedTest, ASeededMonthsSignatureAndBonusReadTheSameWheneverTheServerStarts) {
    // What one month of the calendar must show, whatever the start time. The bonus is kept as text
    // because the form matters: a month without one must send "0.00".
    struct Month {
        int year, month;
        const char* signStatus;
        const char* bonus;
    };
    const Month months[] = {{2026, 7, "0", "200.00"}, {2026, 8, "1", "0.00"}, {2026, 9, "1", "0.00"},
                            {2026, 10, "0", "1500.00"}};
    // All the start times are later than October 2026, so each month in the table already has its
    // payslip. The last one comes nearly a year after the first.
    for (const char* campus : {"2026-11-02T10:00:00", "2026-12-16T23:50:00", "2027-01-05T10:00:00", "2027-10-15T10:00:00"}) {
        SCOPED_TRACE(campus);
        ManualClockScope scope;
        const auto at = CampusClock::read(campus);
        ASSERT_TRUE(at);
        scope.clock().setWallNow(WallTime(std::chrono::seconds(static_cast<long long>(at->timeIntervalSince1970()))));
        Sandbox sandbox;
        const std::string token = sandbox.issueSession("A0001");
        for (const auto& m : months) {
            SCOPED_TRACE(std::to_string(m.year) + "-" + std::to_string(m.month));
            Request r;
            r.method = "GET";
            r.path = "vlhb/au/employeeSearch_querySalaryDetailByEmpNoAndDate.action";
            r.headers.emplace("token", token);
            r.params = {{"year", std::to_string(m.year)}, {"month", std::to_string(m.month)}, {"empNo", "A0001"}};
            Json payslip = parseJson(sandbox.dispatch(r).body).value_or(Json())["salary"];
            // The fallback text equals none of the expected values, so a missing field fails and
            // is named as absent in the message.
            EXPECT_EQ(jsonText(payslip, "signStatus", "(absent)"), m.signStatus);
            EXPECT_EQ(jsonText(payslip, "bonus1", "(absent)"), m.bonus);
        }
    }
}

}  // namespace
