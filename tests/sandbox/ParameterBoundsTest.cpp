/*
 * Sends page numbers, years, months and dates beyond their ranges to the sandbox's routes, and
 * checks that the answer is an empty page, a missing payslip or status 551 rather than data for a
 * wrapped value. The fixture gives each test its own sandbox and a session for A0001. Requests go
 * straight into dispatch, so no server is started and no socket is involved.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Calendar.h"
#include "sandbox/Sandbox.h"
#include "tests/support/CampusInstant.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// Parameters a caller sends to break the server: numbers past any range, pages far
// beyond the end, date ranges over many years.
class ParameterBoundsTest : public ::testing::Test {
protected:
    void SetUp() override { token = sandbox.issueSession("A0001"); }
    Answer call(const std::string& path, const Json& body) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/" + path;
        r.headers.emplace("token", token);
        r.body = body.dump();
        return sandbox.dispatch(r);
    }
    // A body that does not parse becomes a default Json instead of failing here, so a test that
    // expects something to be absent must also show that a real answer came.
    Json answerOf(const std::string& path, const Json& body) { return parseJson(call(path, body).body).value_or(Json()); }

    // Declared before the sandbox because members are built in this order and destroyed in
    // reverse: the scope is in place before the sandbox exists and outlives it.
    test::StillClockScope still;  // one today for the test and the server
    Sandbox sandbox;
    std::string token;
};

// 2^62 + 1: times a page size of 4, a page number that wraps round to the first page.
constexpr long long kWrappingPage = (1LL << 62) + 1;

TEST_F(ParameterBoundsTest, PagesFarPastTheEndAreEmpty) {
    struct Case {
        const char* path;
        const char* rowsKey;
    } cases[] = {
        {"hr/LeaveApply_queryLeavesByPage.action", "leaveApplyBList"},
        {"hr/certificateApply_queryCertificateApply.action", "cerBs"},
        {"hr/CardExceptApply_queryCardExcepts.action", "cardException"},
        {"party/partyPayment_queryPayHistory.action", "partyPaymentList"},
        {"hr/Contribute_queryContributeRecordByEmpNo.action", "contributeUserInfoList"},
        {"hr/Contribute_queryEmpContributeNum.action", "contributeUserInfoList"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The first page must hold rows under this key, or the empty pages below would prove
        // nothing.
        ASSERT_FALSE(answerOf(c.path, Json{{"page", 1}, {"pageSize", 4}})[c.rowsKey].empty());
        // With a page size of 4, (page - 1) * 4 modulo 2^64 is 0 for 2^62 + 1, -4 for 2^62 and -8
        // for the largest 64-bit number: the first page again, or an offset before the first row.
        for (long long page : {kWrappingPage, (1LL << 62), 9223372036854775807LL}) {
            Answer a = call(c.path, Json{{"page", page}, {"pageSize", 4}});
            EXPECT_EQ(a.status, 200) << a.body;
            EXPECT_TRUE(parseJson(a.body).value_or(Json())[c.rowsKey].empty()) << page << ": " << a.body;
        }
    }
}

TEST_F(ParameterBoundsTest, YearsAndMonthsOutsideTheCalendarAreRefused) {
    // 2^32 + 2016 is 2016 once cut to 32 bits; 2^31 + 1 overflows a year in months.
    for (const char* year : {"4294969312", "2147483649", "-5", "99999999999999999999", "2016x"}) {
        SCOPED_TRACE(year);
        // The month is valid, so a 551 here is owed to the year.
        for (const char* path : {"au/employeeSearch_queryMonthPosXfSumByEmp.action",
                                 "au/employeeSearch_queryOverTimeByEmpNoAndMonth.action"})
            EXPECT_EQ(call(path, Json{{"year", year}, {"month", "1"}}).status, 551) << path;
        for (const char* path : {"au/employeeSearch_queryYearPosXfSumByEmp.action",
                                 "au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action",
                                 "au/employeeSearch_queryEmployeeHoliday.action"})
            EXPECT_EQ(call(path, Json{{"year", year}}).status, 551) << path;
        // This route is held to an object without a salary, not to 551; asking for the object
        // first keeps an unreadable body from passing as a missing payslip.
        EXPECT_TRUE(answerOf("au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", Json{{"year", year}, {"month", "3"}})
                        .is_object());
        EXPECT_FALSE(answerOf("au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", Json{{"year", year}, {"month", "3"}})
                         .contains("salary"));
        EXPECT_EQ(call("hr/wageInfo_querySalaryReport.action",
                       Json{{"startYear", year}, {"startMonth", 1}, {"endYear", 2016}, {"endMonth", 12}})
                      .status,
                  551);
    }
    // A year that is last month's once cut to 32 bits finds no payslip.
    auto today = sandbox.clock().today();
    // Last month may lie in the year before: January 2016 gives December 2015.
    const int year = today.month == 1 ? today.year - 1 : today.year, month = today.month == 1 ? 12 : today.month - 1;
    const Json real{{"year", year}, {"month", month}};
    // This payslip has to exist, or its absence under the wrapped year would show nothing.
    ASSERT_TRUE(answerOf("au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", real).contains("salary"));
    EXPECT_FALSE(answerOf("au/employeeSearch_querySalaryDetailByEmpNoAndDate.action",
                          Json{{"year", std::to_string((1LL << 32) + year)}, {"month", month}})
                     .contains("salary"));
    EXPECT_EQ(call("au/employeeSearch_queryMonthPosXfSumByEmp.action", Json{{"year", "2016"}, {"month", "13"}}).status, 551);
    // The same year with a valid month is answered, so the refusal above is owed to month 13.
    EXPECT_EQ(call("au/employeeSearch_queryMonthPosXfSumByEmp.action", Json{{"year", "2016"}, {"month", "2"}}).status, 200);
}

// A whole year, 366 days in 2016, is answered, while 16 years, two centuries and an end before its
// start are refused. Cut to 32 bits, 4294969312/01/01 would become 2016/01/01 and pass as a
// two-day range.
TEST_F(ParameterBoundsTest, DayRangesAreBoundedAndDaysReadOnlyAsDates) {
    struct Case {
        const char* path;
        const char* start;
        const char* end;
        int status;
    } cases[] = {
        {"au/employeeSearch_queryAtteemploymentByEmpNoAndStartDateStrAndEndDateStr.action", "2016/01/01", "2016/12/31", 200},
        {"au/employeeSearch_queryAtteemploymentByEmpNoAndStartDateStrAndEndDateStr.action", "1900/01/01", "2100/12/31", 551},
        {"au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDate.action", "2000/01/01", "2016/01/01", 551},
        {"au/employeeSearch_queryCountInfo.action", "2016/01/01", "2016/12/31", 200},
        {"au/employeeSearch_queryCountInfo.action", "2016/12/31", "2014/01/01", 551},
        {"au/employeeSearch_queryCountInfo.action", "4294969312/01/01", "2016/01/02", 551},
        {"au/employeeSearch_queryCountInfo.action", "2016/1/99999999999", "2016/01/02", 551},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.start + " - " + c.end);
        Answer a = call(c.path, Json{{"startDateStr", c.start}, {"endDateStr", c.end}});
        EXPECT_EQ(a.status, c.status) << a.body;
    }
}

}  // namespace
