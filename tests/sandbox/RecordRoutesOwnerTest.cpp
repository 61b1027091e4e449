/*
 * Checks that a personal-records route answers by the session token and not by the employee number
 * in the request body. Two sessions are issued against one in-process sandbox, and a table of read
 * routes and a table of changing routes are sent through the same call helper, which writes
 * A0001's number into each body. The test first keeps A0001's answers as a baseline, then sends
 * the reads and the changes with A0002's token, and last repeats A0001's reads and compares the
 * text. The baseline must come before the changes, since anything altered earlier would be taken
 * as the normal state. Both tables depend on the dates worked out in SetUp and on ids present in
 * the sandbox's data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sandbox/Sandbox.h"
#include "tests/support/CampusInstant.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// Every route of a person's records, walked by two employees over the shipped data:
// A0002 reads and changes, naming A0001's records and number; nothing of A0001 comes
// back, and A0001 sees afterwards exactly what it saw before.
class RecordRoutesOwnerTest : public ::testing::Test {
protected:
    // One request of the walk, kept apart from any token so that the same entry can be sent by
    // either employee. The two members stay in this order because the tables below fill them by
    // position.
    struct Route {
        // Written without the leading "vlhb/", which call puts in front.
        std::string path;
        // The parameters of the request; an empNo given here would be overwritten by call, and {}
        // stands for a route that needs none.
        Json body;
    };

    // Dates come from the sandbox's own clock, so the months asked for fit the day the routes
    // answer by. Both sessions are issued once here and used for the whole walk.
    void SetUp() override {
        a0001 = sandbox.issueSession("A0001");
        a0002 = sandbox.issueSession("A0002");
        auto today = sandbox.clock().today();
        year = today.year;
        // The month asked for is the one before today's, and its year is kept apart because it may
        // differ from this year. With today in January 2025, month is 12 and monthYear is 2024
        // while year stays 2025; with today in March 2025 they are 2, 2025 and 2025.
        month = today.month == 1 ? 12 : today.month - 1;
        monthYear = today.month == 1 ? year - 1 : year;
    }
    // Sends one route as the holder of the token, in-process through dispatch, so no port or
    // started server is needed. The token header is the only thing that differs between A0001's
    // request and A0002's for the same route, so a difference in the answers can come only from
    // whose session it is or from what changed in between.
    Answer call(const Route& route, const std::string& token) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/" + route.path;
        r.headers.emplace("token", token);
        // A copy, because the route is shared: the same entry is sent again with the other token
        // and again at the end.
        Json body = route.body;
        body["empNo"] = "A0001";  // a body naming another employee changes nothing
        r.body = body.dump();
        return sandbox.dispatch(r);
    }
    // The answer as JSON, or a null value where the body does not parse. It is for building
    // requests out of what an employee sees; the checks in the test work on the raw body text.
    Json answerOf(const Route& route, const std::string& token) {
        return parseJson(call(route, token).body).value_or(Json());
    }
    // What marks A0001 in an answer: number, name, mobile.
    static std::string markOf(const std::string& body) {
        // The marks are tried in this order and the first one found is returned, so a failure
        // names what leaked; an empty result means that none occurs. The search is over the whole
        // text, so an answer that merely echoes the "A0001" sent in the request counts as well.
        for (const char* mark : {"A0001", "王小明", "13812345678"})
            if (body.find(mark) != std::string::npos) return mark;
        return "";
    }

    // The reads are built from the dates of SetUp, so they can be listed only after it has run.
    // The test calls this once and keeps the list, since the baseline answers are matched to the
    // routes by their position in it.
    std::vector<Route> reads() const {
        // lastMonthYear and m belong together, while y goes with fixed dates in January of this
        // year. In January 2025 they are "2024", "12" and "2025": pairing y with m would ask for
        // December 2025, which has not come yet. The month has no leading zero, so a start date
        // built from the pair reads "2024/12/1".
        const std::string y = std::to_string(year), lastMonthYear = std::to_string(monthYear), m = std::to_string(month);
        // A path may stand here more than once with other parameters, such as an order state or a
        // notice type. Each entry has its own baseline answer, so each variant is compared by
        // itself.
        std::vector<Route> routes = {
            {"au/queryUser.action", {}},
            {"au/queryUserVcardInfo.action", {}},
            {"au/queryEmpUnionInfo.action", {}},
            {"au/queryUnionMembers.action", {{"groupNo", "UG01"}}},
            {"au/employeeSearch_queryAtteemploymentByEmpNoAndDateStr.action", {{"attendenceStr", y + "/01/05"}}},
            {"au/employeeSearch_queryAtteemploymentByEmpNoAndStartDateStrAndEndDateStr.action",
             {{"startDateStr", y + "/01/01"}, {"endDateStr", y + "/01/31"}}},
            {"au/employeeSearch_queryPosXfdataByEmpNoAndDay.action", {{"day", y + "/01/05"}}},
            {"au/employeeSearch_queryMonthPosXfSumByEmp.action", {{"year", y}, {"month", "1"}}},
            {"au/employeeSearch_queryYearPosXfSumByEmp.action", {{"year", y}}},
            {"au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDate.action",
             {{"startDateStr", y + "/01/01"}, {"endDateStr", y + "/01/31"}}},
            {"au/employeeSearch_queryOverTimeByEmpNoAndMonth.action", {{"year", lastMonthYear}, {"month", m}}},
            {"au/employeeSearch_queryCountInfo.action", {{"startDateStr", y + "/01/01"}, {"endDateStr", y + "/01/31"}}},
            {"au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", {{"year", y}}},
            {"hr/CardExceptApply_queryMenJinInfos.action", {{"strDate", y + "-01-05"}}},
            {"au/employeeSearch_queryEmpDormitories.action", {}},
            {"au/employeeSearch_queryFirstCheckYear.action", {}},
            {"au/employeeSearch_queryEducationScore.action", {}},
            {"au/employeeSearch_querySalaryInfoStartDate.action", {}},
            {"au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", {{"year", lastMonthYear}, {"month", m}}},
            {"au/employeeSearch_queryWagesPlus.action", {{"year", lastMonthYear}, {"month", m}}},
            {"hr/wageInfo_queryOverWorks.action", {{"year", lastMonthYear}, {"month", m}, {"typeNo", "1"}}},
            {"hr/wageInfo_queryLeaves.action", {{"year", lastMonthYear}, {"month", m}, {"typeNo", "A"}}},
            {"hr/wageInfo_queryNoWorks.action", {{"year", lastMonthYear}, {"month", m}}},
            {"hr/wageInfo_queryDelayAndLeave.action", {{"year", lastMonthYear}, {"month", m}}},
            {"hr/wageInfo_queryCardException.action", {{"year", lastMonthYear}, {"month", m}}},
            {"hr/wageInfo_queryDormitoryByEmpNoAndMonth.action", {{"year", lastMonthYear}, {"month", m}}},
            {"au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDateForDetail.action",
             {{"startDateStr", lastMonthYear + "/" + m + "/1"}}},
            {"hr/wageInfo_queryComplaintsByMonth.action", {{"year", lastMonthYear}, {"month", m}}},
            {"au/employeeSearch_queryInsurance.action", {}},
            {"au/employeeSearch_queryEmpDisReportPubs.action", {}},
            {"au/employeeSearch_queryEmpDisReportDetail.action", {{"reportNo", "JC20160512001"}}},
            {"party/partyPayment_queryPayHistory.action", {}},
            {"hr/wageInfo_querySalaryReport.action",
             {{"startYear", std::to_string(year - 1)}, {"startMonth", "1"}, {"endYear", y}, {"endMonth", "12"}}},
            {"hr/DebitCardApply_queryDebitCards.action", {}},
            {"hr/DebitCardApply_queryOldCards.action", {}},
            {"au/employeeSearch_queryAlloanceByEmpNo.action", {}},
            {"au/employeeSearch_queryCashGiftByEmpNo.action", {}},
            {"hr/LeaveApply_queryLeavesByPage.action", {{"page", 1}, {"pageSize", 100}}},
            {"hr/CardExceptApply_queryCardExcepts.action", {{"page", 1}, {"pageSize", 100}}},
            {"hr/certificateApply_queryCertificateApply.action", {{"page", 1}, {"pageSize", 100}}},
            {"au/employeeSearch_queryEmployeeHoliday.action", {}},
            {"hr/personalApply_queryPersonalInfo.action", {}},
            {"hr/CardExceptApply_queryCardExceptCount.action", {{"exceptDate", y + "-01-05T00:00:00"}}},
            {"au/personalsetupservice_queryUserFavoriteByEmpNo.action", {{"type", "A"}}},
            {"au/personalsetupservice_queryUnreadedTypeMessageCount.action", {}},
            {"au/personalsetupservice_queryUserMessageByType.action", {{"messageType", "A"}, {"isPubNotice", "N"}}},
            {"hr/Contribute_queryContributeRecordByEmpNo.action", {{"page", 1}, {"pageSize", 100}}},
            {"au/announcementMsg_queryMessageByUserNo.action", {}},
            {"hr/MoviesApply_queryMovieRecord.action", {{"page", 1}, {"pageSize", 100}}},
            {"hr/specialWomanApply_querySpecialWomanApply.action", {}},
            {"hr/cashgiftApply_queryCashgiftApply.action", {}},
            {"hr/cashgiftApply_queryPrePerformanceByEmpNo.action", {}},
            {"au/personalsetupservice_queryUserMessageByType.action", {{"messageType", "E"}, {"isPubNotice", "N"}}},
            {"hr/Notice_queryNoticeByBId.action", {{"bid", "61005"}, {"noticeType", 7}}},
            {"hr/Notice_queryNoticeByBId.action", {{"bid", "5901"}, {"noticeType", 2}}},
            {"hr/Notice_queryNoticeByBId.action", {{"bid", "7901"}, {"noticeType", 1}}},
            {"hr/Notice_queryNoticeByBId.action", {{"bid", "9901"}, {"noticeType", 3}}},
            {"party/womanZone_queryRecordsByEmpNo.action", {}},
            {"party/womanZone_queryRecentSpecialWomanApply.action", {}},
            {"party/succour_querySucApplyByEmp.action", {}},
            {"party/succour_querySucApply.action", {{"succourType", "3"}, {"page", 1}, {"limit", 100}}},
            {"grouponAu/userAddress_queryByUserNo.action", {}},
            {"grouponAu/userAddress_queryDefaultAddress.action", {}},
            {"grouponAu/coupon_queryUserCouponList.action", {{"keyword", 101}}},
            {"grouponAu/coupon_queryUserCouponListByState.action", {{"keyword", "B"}, {"page", 1}, {"pageSize", 100}}},
            {"grouponAu/BonusGoods_queryBonusNoInfo.action", {{"bonusGoodsId", 900}}},
            {"grouponAu/MyOrder_queryBonusOrders.action", {{"page", 1}, {"pageSize", 100}, {"state", "2"}}},
            {"grouponAu/MyOrder_queryBonusOrders.action", {{"page", 1}, {"pageSize", 100}, {"state", "3"}}},
            {"kvt/mobilejuri/queryMyFavorites.action", {{"page", 1}, {"limit", 100}, {"userNo", "A0001"}}},
            {"kvt/mobilejuri/studyRecord.action", {{"page", 1}, {"limit", 100}, {"userNo", "A0001"}}},
            {"mobilejuri/queryUserInfo.htmx", {{"userNo", "A0001"}}},
            {"hr/RequestSong_queryRequestSongsByEmp.action", {{"page", 1}, {"pageSize", "100"}}},
            {"grouponAu/MyOrder_queryOrders.action", {{"page", 1}, {"pageSize", 100}, {"state", "2"}}},
            {"grouponAu/MyOrder_queryOrders.action", {{"page", 1}, {"pageSize", 100}, {"state", "3"}}},
            {"party/activity_queryActivityList.action", {{"page", 1}, {"limit", 100}}},
            {"party/activity_queryPaperHeadByDeptNo.action", {{"page", 1}, {"limit", 100}}},
            {"au/questionnaire_queryAnswersByUserNo.action", {{"paperNo", "Q307"}, {"userNo", "A0001"}}},
            {"au/questionnaire_queryPaperJoinedWhenLogin.action",
             {{"terminalNo", "seed-device-1"}, {"userNo", "A0001"}, {"page", 1}, {"pageSize", 100}}},
        };
        // The health checks of the last years, each way they are asked for.
        for (int back = 0; back < 6; ++back) {
            // Counts back from this year: in 2025 the loop asks for 2025 down to 2020, two routes
            // a year, which adds twelve entries.
            const std::string checkYear = std::to_string(year - back);
            routes.push_back({"au/employeeSearch_queryUserHealthDeType.action", {{"year", checkYear}}});
            routes.push_back({"au/employeeSearch_queryUserHealth.action", {{"year", checkYear}}});
        }
        return routes;
    }

    // Changes naming A0001's records (ids from the shipped data or from A0001's lists).
    // Favourites and messages start as the same sample for everyone: there A0002 changes
    // its own copy, which A0001's unchanged view shows.
    static bool ownCopyToo(const std::string& path) {
        // A part of the path decides, with upper and lower case told apart:
        // "hr/Contribute_delContributeInfo.action" matches,
        // "kvt/mobilejuri/cancelMyFavorite.action" does not and so must be refused. A match lifts
        // only the demand for a refusal; the search for marks and the final comparison of A0001's
        // view still apply.
        return path.find("personalsetupservice") != std::string::npos || path.find("Contribute_") != std::string::npos;
    }
    // Not const, because it asks the sandbox for A0001's cards on the way. That is one more read
    // with A0001's token, made after the baseline was taken and before the first change is sent.
    std::vector<Route> changes() {
        // These ids are fixed, so they must go on naming records of A0001 in the data. If one
        // named nothing, the route could be refused merely because the record is not found, and
        // the entry would no longer show anything about ownership.
        std::vector<Route> routes = {
            {"hr/LeaveApply_deleteLeave.action", {{"leaveApplyHId", 3000}}},
            {"hr/LeaveApply_updateLeave.action", {{"leaveApplyB", {{"leaveApplyHId", 3000}, {"leaveApplyBId", 5000}}}}},
            {"hr/LeaveApply_updateLeaveHState.action", {{"leaveApplyHId", 3000}, {"state", "0"}}},
            {"hr/CardExceptApply_deleteCardExceptById.action", {{"cardExceptApplyBId", 7001}}},
            {"hr/CardExceptApply_updateCardExcept.action",
             {{"cardExceptApplyB", {{"cardExceptApplyBId", 7001}, {"cardExceptApplyHId", 8001}}}}},
            {"hr/certificateApply_deleteCertificateApplyByBId.action", {{"certificateApplyBId", 9000}}},
            {"hr/certificateApply_updateCertificateApply.action",
             {{"cerB", {{"certificateApplyBId", 9000}, {"certificateApplyHId", 9500}}}}},
            {"hr/certificateApply_updateCertificateApplyHState.action", {{"certificateApplyHId", 9500}, {"status", "2"}}},
            {"workflow/workFlow_startProcessByFormNo.action",
             {{"formNo", "HRM003-VLHB"},
              {"vars", Json::object()},
              {"userOrderId", 3000},
              {"modeles", Json::array({{{"modelType", "TaskModel"}, {"signActores", Json::array({{{"actorEmpName", "王課長"}}})}}})}}},
            {"workflow/workFlow_queryOrderInfoByUserOrderId.action", {{"userOrderId", 3000}}},
            {"au/personalsetupservice_deleteFavorite.action", {{"type", "A"}, {"sourceId", "101"}}},
            {"au/personalsetupservice_batchDeleteFavourite.action", {{"type", "A"}, {"srcIds", "101,102"}}},
            {"au/personalsetupservice_updateUserMessage.action", {{"userMessageId", 1001}}},
            {"au/personalsetupservice_deleteUserMessage.action", {{"userMessageId", 1001}}},
            {"hr/Contribute_submitContributeUserInfo.action", {{"userContributeId", "901"}}},
            {"hr/Contribute_delContributeInfo.action", {{"keyword", "901"}}},
            {"hr/MoviesApply_deleteMovieRecordById.action", {{"userMovieId", 9001}}},
            {"hr/cashgiftApply_deleteCashgiftApplyByBId.action", {{"cashgiftApplyBId", 61001}}},
            {"hr/cashgiftApply_updateCashgift.action",
             {{"cashgiftB", {{"cashgiftApplyBId", 61001}, {"cashgiftApplyHId", 62001}, {"cashType", "1"}}}}},
            {"hr/cashgiftApply_updateCashgiftApplyHState.action", {{"cashgiftApplyHId", 62002}, {"state", "0"}}},
            {"grouponAu/MyOrder_insertWaresCommets.action",
             {{"waresCommets", {{"orderNo", "A530001"}, {"fiveStarGrade", 4}, {"commentContent", "x"}}}}},
            {"grouponAu/Shop_insertNewOrder.action",
             {{"orderInfo", {{"sourceId", "3001"}, {"quantity", "1"}, {"userNo", "A0001"}, {"creater", "A0001"}}}}},
            {"grouponAu/userAddress_delAddress.action", {{"keyword", "11"}}},
            {"grouponAu/userAddress_modifyToDefault.action", {{"keyword", "12"}}},
            {"grouponAu/userAddress_saveAddress.action",
             {{"data", {{"userAddressId", 11}, {"userNo", "A0001"}, {"consignee", "改名"}, {"phone", "1"},
                        {"addressProvince", "44"}, {"addressCity", "4403"}, {"addressCountry", "440306"},
                        {"addressDetail", "某處"}}}}},
            {"kvt/mobilejuri/cancelMyFavorite.action", {{"userNo", "A0001"}, {"coursewareNo", "KJ001"}}},
            {"hr/dating_updateDatingMember.action",
             {{"datingMember", {{"datingMemberId", 111}, {"empNo", "A0001"}, {"height", 170}, {"bloodType", "A"},
                                {"isPersonalPublic", "Y"}, {"imgGroupNo", "900000000000000011"}}}}},
            {"party/activity_cancelEnter.action", {{"activityInfoId", "8102"}}},
        };
        // A0001's bank-card applications as A0001 sees them.
        Json cards = answerOf({"hr/DebitCardApply_queryDebitCards.action", {}}, a0001);
        // The pointer is tested before use, and a member that is no array is passed over; in
        // either case no card routes are added and the fixed list above is still walked.
        for (const Json* list : {jsonFind(cards, "debitCardApplyB")})
            if (list && list->is_array())
                for (const Json& card : *list) {
                    // The card ids are taken from the live answer instead of being written down
                    // here. Each card adds three routes, so two cards would add six: a deletion,
                    // an update that sends the whole card back as A0001 saw it, and a change of
                    // state.
                    const std::string id = jsonText(card, "debitCardApplyHId");
                    routes.push_back({"hr/DebitCardApply_deleteDebitCard.action", {{"debitCardApplyHId", id}}});
                    routes.push_back({"hr/DebitCardApply_updateDebitCard.action", {{"debitB", card}}});
                    routes.push_back({"hr/DebitCardApply_updateDebitCardState.action", {{"debitCardApplyHId", id}, {"state", "1"}}});
                }
        return routes;
    }

    // Must stay above the sandbox: members are built in the order they are declared and destroyed
    // in reverse, so the clock is already still when the sandbox is built and remains so until it
    // is gone.
    test::StillClockScope still;  // one today for the test and the server
    Sandbox sandbox;  // the shipped data
    // The session tokens of the two employees, not their numbers.
    std::string a0001, a0002;
    // month goes with monthYear, not with year; the two years differ when today is in January.
    int year = 0, month = 0, monthYear = 0;
};

// The steps depend on each other: baseline, foreign reads, foreign changes, then the baseline
// again. The checks are EXPECTs, so one failing route does not keep the others from being walked,
// and each message names the path at fault.
TEST_F(RecordRoutesOwnerTest, EveryRecordRouteAnswersForTheTokensEmployeeOnly) {
    const auto readRoutes = reads();
    std::vector<std::string> seenBefore;
    // An answer is stored for each route even when its status check fails, which keeps seenBefore
    // as long as readRoutes and in step with it.
    for (const auto& route : readRoutes) {
        Answer own = call(route, a0001);
        EXPECT_EQ(own.status, 200) << route.path << " " << own.body;
        seenBefore.push_back(own.body);
    }
    // The status is not checked here, since a refusal is as good as an answer about A0002's own
    // records; what counts is that no mark of A0001 is in the body.
    for (const auto& route : readRoutes) {
        Answer theirs = call(route, a0002);
        EXPECT_EQ(markOf(theirs.body), "") << route.path << " answers A0002 with " << theirs.body;
    }
    // Built only now, after the baseline, and kept in a list before any change is sent, so the
    // card ids in it are those A0001 had beforehand.
    const auto changeRoutes = changes();
    for (const auto& route : changeRoutes) {
        Answer theirs = call(route, a0002);
        Json answer = parseJson(theirs.body).value_or(Json());
        // Any one of three signs counts as a refusal: a status other than 200, an "errormessage"
        // member, or a "success" that is false. A missing "success" is read as false, so
        // {"success": true} is a change that was taken, while {} is a refusal.
        const bool refused = theirs.status != 200 || answer.contains("errormessage") ||
                             answer.value("success", Json(false)) == Json(false);
        if (!ownCopyToo(route.path)) EXPECT_TRUE(refused) << route.path << " took A0002's change: " << theirs.body;
        // Holds for every change, also for those made on A0002's own copy: the request named
        // A0001, and the answer must not show it.
        EXPECT_EQ(markOf(theirs.body), "") << route.path << " " << theirs.body;
    }
    // Bodies are compared as text, so a changed field, a missing record or another order of the
    // list all show up. This also catches a change that was answered as refused and yet carried
    // out. For the comparison to hold, the earlier reads must not alter what A0001 sees, and the
    // day must not turn during the test.
    for (std::size_t i = 0; i < readRoutes.size(); ++i)
        EXPECT_EQ(call(readRoutes[i], a0001).body, seenBefore[i]) << readRoutes[i].path << " changed for A0001";
}

}  // namespace
