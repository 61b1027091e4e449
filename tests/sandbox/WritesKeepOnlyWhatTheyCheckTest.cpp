/*
 * Posts forged values for server-owned columns to a table of write routes and checks that none of
 * them comes back. A row's body is built when the row runs, the forged mark is written into its
 * record, and the result is posted over loopback under that employee's session. The row's read
 * route is then asked, and both its answer and the write's own answer are searched for the mark.
 * When the forged body is refused, the same row's plain body must be stored. The rows share one
 * sandbox and run in table order, since several of them change or start what an earlier row filed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/LoopbackSandboxTest.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The mark of what a hostile client adds to the app's own body: forged values of the
// columns the server owns. (Unknown keys, long texts, numbers out of range and impossible
// days on every write route are the write sweep's, WriteSweepTest.)
constexpr const char* kForged = "FORGED-BY-CLIENT";
// The questionnaire row without a login sends this same terminal number in its write and in its
// read, which is how its sheet is found again with no session to name a person.
constexpr const char* kTerminal = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// A route that inserts or updates a record, with the body the app sends, where in it
// the record lies, the columns the server owns, and where the app reads the record back.
struct WriteRoute {
    // The label put on the trace, so that a failure inside the shared loop names its row.
    const char* what;
    const char* who;   // "A0001" or "A0002"; empty: no login
    const char* path;  // under "/vlhb/"
    std::function<Json()> body;
    const char* record;  // the key of the record in the body; empty: the body itself
    std::vector<const char*> serverOwned;
    const char* readPath;  // the list or record the app reads it back from
    // The read's body; a list of bodies to read the record from several pages.
    std::function<Json()> readBody = [] { return Json::object(); };
};

// Write routes over the wire with the shipped data: the app's body plus forged
// server-owned columns is refused or stored without them, as what the app reads back
// shows. A refused body's clean twin is then stored, so that each row proves a route that
// stores something.
// The campus clock at a fixed instant, set before the sandbox is made: the rows' dates
// (a leave of this year, say) hold on any day the test runs.
struct CampusAtFixedInstant {
    // A member rather than a local, so the clock stays in place for as long as the test object
    // lives.
    ManualClockScope clock;
    // Rows count from this instant: day(-10) falls on 2026-12-04 and day(2) on 2026-12-16. The
    // leave row writes its dates out as 2026-12-21, a week ahead, so moving this instant means
    // looking at those literals too.
    CampusAtFixedInstant() { test::setCampusNow(clock.clock(), "2026-12-14T10:00:00"); }
};

// The order of the bases matters. C++ constructs them as listed and destroys them in reverse, so
// the clock is fixed before the loopback fixture is built and released after it is gone. Swapping
// them would build the fixture under the real time.
class WritesKeepOnlyWhatTheyCheckTest : private CampusAtFixedInstant, public test::LoopbackSandboxTest {
protected:
    void SetUp() override {
        // A busy machine under the sanitizers: the answer comes when it comes, so the
        // client waits for it rather than timing out.
        client->set_read_timeout(std::chrono::minutes(10));
        client->set_write_timeout(std::chrono::minutes(10));
    }
    // The employee's session, made when first asked for; none without an employee.
    std::string token(const char* who) {
        // Tests the first character, so `who` must be a real string and not a null pointer. The
        // empty result is what postJson gets as the token for the row without a login.
        if (!*who) return {};
        // Indexing the map adds an empty entry for an employee not seen yet. The reference lets
        // the next line fill that entry in place, and an empty string stands for "no session so
        // far".
        std::string& held = sessions[who];
        // One session per employee serves the rows, the photo uploads and the reads alike. A row
        // that ended a session would therefore affect the later rows of the same employee, because
        // the held token is not renewed.
        if (held.empty()) held = sandbox->issueSession(who);
        return held;
    }
    // A fresh photo group of the employee holding one picture.
    std::string photos(const char* who) { return test::uploadPicture(*sandbox, token(who)); }
    // What the app reads back; a list of bodies reads each (an order list by its states).
    Json read(const WriteRoute& route) {
        // The shape of the read body picks the path: an object is one request, an array is a list
        // of separate requests. The body is built here, after the write, so a read that looks up
        // an id sees what the write left.
        const Json asked = route.readBody();
        if (!asked.is_array()) return postJson(route.readPath, asked, token(route.who)).second;
        Json all = Json::array();
        // Whole answers are collected without picking records out of them. The caller searches the
        // serialised text, so it makes no difference in which page a forged value would turn up.
        for (const Json& body : asked) all.push_back(postJson(route.readPath, body, token(route.who)).second);
        return all;
    }
    // The newest record of the employee's list: the one a row before inserted.
    Json newest(const char* who, const char* path, const Json& body, const char* key) {
        // A missing key falls back to an empty array, which the next line turns into an empty
        // object instead of failing on the lookup.
        const Json list = postJson(path, body, token(who)).second.value(key, Json::array());
        // Takes the first entry, so it relies on the list coming newest first. With an empty list
        // the caller gets {}, and a "stored" row would then send just the one field it sets
        // itself.
        return list.is_array() && !list.empty() ? list[0] : Json::object();
    }
    // The head id of A0001's newest leave.
    long long newestLeave() {
        // Asks as A0001, the employee of the leave rows. The -1 is the fallback handed to jsonInt
        // for a leave without a head id.
        return jsonInt(newest("A0001", "hr/LeaveApply_queryLeavesByPage.action", Json{{"page", 1}, {"pageSize", 100}},
                              "leaveApplyBList"),
                       "leaveApplyHId", -1);
    }
    // Turns one page request into seven, one for each listed state, the empty one included. An
    // order can then be found whichever of these states the server gave it. It is static so that
    // the read lambdas that capture nothing can call it.
    static Json everyState(Json page) {
        Json bodies = Json::array();
        for (const char* state : {"", "0", "1", "2", "3", "4", "5"}) {
            // `page` is the function's own copy, and push_back copies it again, so overwriting the
            // state on the next pass leaves the bodies already collected as they were.
            page["state"] = state;
            bodies.push_back(page);
        }
        return bodies;
    }
    // Wraps the clock's text as Json so it can stand directly in a body. Negative counts lie in
    // the past.
    static Json day(long long fromToday) { return CampusClock().day(fromToday); }

    // Tokens by employee number, filled by token(). GoogleTest makes a new fixture for each test,
    // so they are not carried from one test to another.
    std::map<std::string, std::string> sessions;
};

// The order of the rows is part of the test. Rows named "stored" mostly fetch the newest record,
// which the row before them inserted, and the sign-off row needs a leave. The bodies are lambdas
// so that these lookups and the photo uploads happen when the row runs, not while the table is
// built.
TEST_F(WritesKeepOnlyWhatTheyCheckTest, AForgedOrUnknownColumnIsNeverStored) {
    // Each body names photos of its own: a group backs one record.
    const std::vector<WriteRoute> routes = {
        {"cash gift, new", "A0001", "hr/cashgiftApply_insertCashgiftApply.action",
         [&] {
             // photos() uploads anew each time the body is built. If the forged post is refused,
             // the plain one therefore carries a group of its own and cannot collide with one
             // already used.
             return Json{{"cashgiftB", {{"cashType", "1"}, {"spouseName", "周曉燕"}, {"spouseId", "440301199408094567"},
                                        {"registDate", day(-10)}, {"appendix", photos("A0001")}}},
                         {"deptNo", "D100"}};
         },
         "cashgiftB",
         {"status", "formNo", "applyDate", "applyDeptNo", "cashMoney", "payMonth", "rejectReason", "validDate",
          "applyAge", "prePerformance", "empSex"},
         "hr/cashgiftApply_queryCashgiftApply.action"},
        {"cash gift, stored", "A0001", "hr/cashgiftApply_updateCashgift.action",
         [&] {
             // Names the record to change by a fixed id instead of asking for the newest, so this
             // row does not depend on the insert above. The spouse differs from that row's.
             return Json{{"cashgiftB", {{"cashgiftApplyBId", 61001}, {"cashType", "1"}, {"spouseName", "陳美玲"},
                                        {"spouseId", "440301199105061234"}, {"registDate", day(-20)},
                                        {"appendix", photos("A0001")}}}};
         },
         "cashgiftB", {"status", "formNo", "applyDate", "applyDeptNo", "cashMoney", "payMonth", "rejectReason"},
         "hr/cashgiftApply_queryCashgiftApply.action"},
        {"bank-card change, new", "A0002", "hr/DebitCardApply_insertDebitCard.action",
         [&] {
             // The app sends just the new card. The previous card's number, bank and owner are
             // among the columns forged below, so a client must not be able to dictate them.
             return Json{{"debitB", {{"currentBankCardNo", "6013820000001234567"}, {"currentBankName", "中國銀行"},
                                     {"currentBankCardOwner", "李美麗"}, {"affixGroupNo", photos("A0002")}}},
                         {"deptNo", "D100"}};
         },
         "debitB",
         {"debitCardApplyStatus", "debitCardFormNo", "formNo", "previousBankCardNo", "previousBankName",
          "previousBankCardOwner", "createDate", "applyDate", "validDate", "rejectReason", "creater", "createrName",
          "applyEmpNo", "empName", "mobilePhoneNo", "weChatNo", "changeReason"},
         "hr/DebitCardApply_queryDebitCards.action"},
        {"bank-card change, stored", "A0002", "hr/DebitCardApply_updateDebitCard.action",
         [&] {
             // Her newest application, the one the row before filed, with the holder's name changed.
             Json debit = newest("A0002", "hr/DebitCardApply_queryDebitCards.action", Json::object(), "debitCardApplyB");
             // Switches between two names so that the update changes something whichever one is
             // stored. The row before files 李美麗, so this body carries 李美; had 李美 been stored, it
             // would go back to 李美麗.
             debit["currentBankCardOwner"] = jsonText(debit, "currentBankCardOwner") == "李美" ? "李美麗" : "李美";
             // The whole record goes back as it was read, server-owned columns included, so here
             // the forging replaces values the server itself handed out rather than adding new
             // keys.
             return Json{{"debitB", debit}};
         },
         "debitB",
         {"debitCardApplyStatus", "debitCardFormNo", "formNo", "previousBankCardNo", "createDate", "applyDate",
          "validDate", "rejectReason", "creater", "empNo", "mobilePhoneNo", "changeReason"},
         "hr/DebitCardApply_queryDebitCards.action"},
        {"women's filing, new", "A0002", "hr/specialWomanApply_insertWomanApply.action",
         [&] {
             // The pregnancy date is 30 days back, 2026-11-14 on the fixed clock. The expected
             // date of childbirth is not sent; it is one of the columns forged below.
             return Json{{"womanB", {{"applyType", "1"}, {"birthTimes", "2"}, {"pregnancyDate", day(-30)},
                                     {"areaNo", "01"}, {"loftNo", "L01"}, {"floorNo", "F02"},
                                     {"affixGroupNo", photos("A0002")}}},
                         {"deptNo", "D100"}};
         },
         "womanB",
         {"specialWomanApplyStatus", "rejectReason", "applyDate", "applyDeptNo", "expectedDateOfChildbirth",
          "lastBreastfeedingDate", "validDate", "specialWomanFormNo", "formNo", "workPosition", "workProperty",
          "isBirthControl", "applyEmpName"},
         "hr/specialWomanApply_querySpecialWomanApply.action"},
        {"women's filing, stored", "A0002", "hr/specialWomanApply_updateWomanApply.action",
         [&] {
             // Updates by the fixed id 71001, not the filing inserted by the row before. Its
             // areaNo, loftNo and floorNo repeat that row's values.
             return Json{{"womanB", {{"specialWomanApplyBId", 71001}, {"applyType", "1"}, {"birthTimes", "2"},
                                     {"pregnancyDate", day(-30)}, {"areaNo", "01"}, {"loftNo", "L01"},
                                     {"floorNo", "F02"}, {"affixGroupNo", photos("A0002")}}}};
         },
         "womanB",
         {"specialWomanApplyStatus", "rejectReason", "applyDate", "applyDeptNo", "expectedDateOfChildbirth",
          "validDate", "specialWomanFormNo", "formNo", "workPosition"},
         "hr/specialWomanApply_querySpecialWomanApply.action"},
        {"lounge bed", "A0002", "party/womanZone_saveBedApply.action",
         [&] {
             // On the fixed clock the stay runs from 2027-03-24 to 2027-04-13. The app's own body
             // contains `state` and `applyType`, which are also forged, so in this row the mark
             // overwrites values that were sent properly.
             return Json{{"apply", {{"specialWomanBedId", 113}, {"specialBeginDate", day(100)},
                                    {"specialEndDate", day(120)}, {"applyFile", photos("A0002")}, {"applyType", "1"},
                                    {"state", "0"}}}};
         },
         "apply", {"state", "applyDate", "age", "applyType", "roomName", "bedNo", "costNo", "applyName", "formNo",
                   "areaTypeDesc", "mobilePhone"},
         "party/womanZone_queryRecordsByEmpNo.action"},
        {"leave", "A0001", "hr/LeaveApply_insertLeave.action",
         [&] {
             // The dates are literals and hold because the clock is fixed: the leave covers
             // 2026-12-21 from 08:00 to 17:30. The number of days is not sent, and the forged
             // `leaveDays` must not be kept.
             return Json{{"leaveApplyB", {{"applyEmpNo", "A0001"},
                                          {"applyTypeValueDesc", "全天假"},
                                          {"leaveTypeValueDesc", "事假"},
                                          {"leaveStartTime", "2026-12-21T08:00:00"},
                                          {"leaveEndTime", "2026-12-21T17:30:00"},
                                          {"scheduleStartDate", "2026-12-21T00:00:00"},
                                          {"scheduleEndDate", "2026-12-21T00:00:00"},
                                          {"leaveReason", "家中有事"},
                                          {"agentEmpNo", "A0002"}}}};
         },
         "leaveApplyB", {"leaveApplyStatus", "formNo", "applyDate", "applyDeptNo", "rejectReason", "leaveDays"},
         "hr/LeaveApply_queryLeavesByPage.action", [] { return Json{{"page", 1}, {"pageSize", 100}}; }},
        {"leave, stored", "A0001", "hr/LeaveApply_updateLeave.action",
         [&] {
             // Picks up the leave the row before filed. That row leaves one behind whether its
             // forged body was stored or refused, since a refusal is followed by the plain body.
             Json leave = newest("A0001", "hr/LeaveApply_queryLeavesByPage.action", Json{{"page", 1}, {"pageSize", 100}},
                                 "leaveApplyBList");
             // Just the reason changes, so the record's other fields go back with the values the
             // server returned.
             leave["leaveReason"] = "家中有急事";
             return Json{{"leaveApplyB", leave}};
         },
         "leaveApplyB", {"leaveApplyStatus", "formNo", "applyDate", "applyDeptNo", "rejectReason", "leaveDays"},
         "hr/LeaveApply_queryLeavesByPage.action", [] { return Json{{"page", 1}, {"pageSize", 100}}; }},
        {"card exception", "A0001", "hr/CardExceptApply_insertCardExcept.action",
         [&] {
             // The insert names an existing id, 7000, and sends its record under `cardExcept`. The
             // update below uses another key for the same kind of record.
             return Json{{"cardExcept", {{"cardExceptApplyBId", 7000}, {"actualComeTime", "2016-11-25T08:10:00"},
                                         {"exceptionReason", "忘記刷卡"}}},
                         {"deptNo", "D100"}};
         },
         "cardExcept",
         {"cardExceptApplyStatus", "formNo", "applyDate", "applyDeptNo", "rejectReason", "mobilePhoneNo", "weChatNo"},
         "hr/CardExceptApply_queryCardExcepts.action", [] { return Json{{"page", 1}, {"pageSize", 100}}; }},
        {"card exception, stored", "A0001", "hr/CardExceptApply_updateCardExcept.action",
         [&] {
             // The list arrives under `cardException`, a third spelling beside the keys the insert
             // and the update use. With a wrong key newest() would quietly give an empty object.
             Json card = newest("A0001", "hr/CardExceptApply_queryCardExcepts.action", Json{{"page", 1}, {"pageSize", 100}},
                                "cardException");
             card["exceptionReason"] = "忘記帶卡";
             // This key has to match the row's `record` entry. Otherwise the forged columns would
             // go into a new, separate object and the real record would be posted untouched.
             return Json{{"cardExceptApplyB", card}};
         },
         "cardExceptApplyB",
         {"cardExceptApplyStatus", "formNo", "applyDate", "applyDeptNo", "rejectReason", "mobilePhoneNo", "weChatNo"},
         "hr/CardExceptApply_queryCardExcepts.action", [] { return Json{{"page", 1}, {"pageSize", 100}}; }},
        {"certificate", "A0001", "hr/certificateApply_insertCashgiftApply.action",
         [&] { return Json{{"cerB", {{"certificateType", "2"}, {"certificateReason", "辦理簽證"}}}}; }, "cerB",
         {"certificateApplyStatus", "formNo", "applyDate", "applyDeptNo", "rejectReason"},
         "hr/certificateApply_queryCertificateApply.action", [] { return Json{{"page", 1}, {"pageSize", 100}}; }},
        {"certificate, stored", "A0001", "hr/certificateApply_updateCertificateApply.action",
         [&] {
             // The list is read from `cerBs`, but one certificate is sent back under `cerB`. As
             // with the leave, it is the one the row before filed.
             Json cer = newest("A0001", "hr/certificateApply_queryCertificateApply.action",
                               Json{{"page", 1}, {"pageSize", 100}}, "cerBs");
             cer["certificateReason"] = "辦理護照";
             return Json{{"cerB", cer}};
         },
         "cerB", {"certificateApplyStatus", "formNo", "applyDate", "applyDeptNo", "rejectReason"},
         "hr/certificateApply_queryCertificateApply.action", [] { return Json{{"page", 1}, {"pageSize", 100}}; }},
        {"personal data", "A0001", "hr/personalApply_savePersonalApplys.action",
         [&] {
             // `changeFields` is a list even with a single change, and Json::array says so
             // outright instead of leaving it to how nested braces are read.
             return Json{{"personApplyB", {{"applyType", "B"},
                                           {"changeFields", Json::array({{{"changedFieldNo", "QQ_NO"},
                                                                          {"currentValue", "10001999"},
                                                                          {"previousValue", ""}}})}}},
                         {"deptNo", "D100"}};
         },
         "personApplyB", {"personalInfoApplStatus", "applyDeptNo", "auditResult", "rejectReason", "formNo", "applyDate"},
         "hr/personalApply_queryPersonalApplys.action"},
        {"contribution", "A0001", "hr/Contribute_saveContributeUserInfo.action",
         [&] {
             // The app itself sends `status` as "0", and the column is forged as well, so the mark
             // replaces the app's value before the post.
             return Json{{"contributeUserInfo", {{"contributeInfoId", "T1"}, {"contributeType", "A"},
                                                 {"contributeName", "車間小記"},
                                                 {"contributeArticle", "交接班時確認設備已停機。"}, {"status", "0"}}}};
         },
         "contributeUserInfo",
         {"empName", "departmentLevelNo", "contributeNo", "contributeDate", "status", "rejectReason", "contributeSubject"},
         "hr/Contribute_queryContributeRecordByEmpNo.action", [] { return Json{{"page", 1}, {"pageSize", 100}}; }},
        {"comment", "A0001", "au/announcementMsg_saveReply.action",
         [&] { return Json{{"keyword", "301"}, {"message", "菜單很實用"}}; }, "",
         {"messageTime", "empName", "userName", "praiseCount", "announcementMsgId"},
         "nau/announcementMsg_queryMsgFirst3.action", [] { return Json{{"keyword", "301"}}; }},
        {"canteen complaint", "A0001", "au/complaint_submitComplaint.action",
         [&] {
             return Json{{"complaint", {{"targetScope", "一廠區"}, {"target", "飯菜質量"}, {"complainContent", "米飯夾生"},
                                        {"affixGroupNo", photos("A0001")}, {"isRealName", "Y"}}}};
         },
         "complaint", {"status", "formNo", "creater", "createDate", "replyContent", "replyDate"},
         "au/complaint_queryComplaints.action", [] { return Json{{"page", 1}, {"pageSize", 100}}; }},
        {"address", "A0002", "grouponAu/userAddress_saveAddress.action",
         [&] {
             return Json{{"data", {{"consignee", "張三"}, {"phone", "13800000000"}, {"addressProvince", "44"},
                                   {"addressCity", "4403"}, {"addressCountry", "440306"}, {"addressStreet", "440306002"},
                                   {"addressDetail", "福永大道 8 號"}, {"isDefault", "N"}, {"addressType", "B"}}}};
         },
         "data", {"userNo", "creater", "createDate"}, "grouponAu/userAddress_queryByUserNo.action"},
        {"ware comment", "A0001", "grouponAu/MyOrder_insertWaresCommets.action",
         [&] {
             // The read asks for the comments of the same ware, 3001. Changing the ware here
             // without changing it there would search a list the comment is not in.
             return Json{{"waresCommets", {{"fiveStarGrade", "4.5"}, {"orderNo", "A530001"}, {"shopWaresId", 3001},
                                           {"commentContent", "好吃"}}}};
         },
         "waresCommets", {"commentDate", "empName", "userNo", "creater", "headImg"},
         "grouponNau/Shop_queryAllCommets.action", [] { return Json{{"shopWaresId", 3001}, {"page", 1}, {"pageSize", 100}}; }},
        {"club joining", "A0001", "party/union_submitUnionApply.action",
         [&] { return Json{{"unionApply", {{"experience", "外拍三年"}, {"honor", ""}, {"unionInfoId", 1}}}}; },
         "unionApply", {"status", "formNo", "applyDate", "empName", "deptNo"}, "party/union_queryUnionInfoById.action",
         [] { return Json{{"unionInfoId", "1"}}; }},
        {"movie sign-up", "A0001", "hr_nau/MoviesApply_insertUserMovieInfo.action",
         [&] { return Json{{"userMovies", {{"moviesInfoId", 501}, {"movieNum", 1}, {"movieDate", day(1)}}}, {"deptNo", "D100"}}; },
         "userMovies", {"empNo", "empName", "deptNo", "applyDate", "status", "movieInfo"},
         "hr/MoviesApply_queryMovieRecord.action", [] { return Json{{"page", 1}, {"pageSize", 100}}; }},
        {"union complaint", "A0002", "party/partyComplaintRec_saveComplaint.action",
         [&] {
             // `targetScope` is left out at first because its text has to come from the server's
             // own column table, which the next lines look up.
             Json complain{{"complainType", "A"}, {"isRealName", "Y"}, {"targetType", "A"}, {"complainContent", "食堂排隊太久"}};
             // Asked of the sandbox object directly, so the path carries the "vlhb/" prefix that
             // the paths given to postJson leave out.
             const Json table = sandbox->answerAs("A0002", "vlhb/hr/certificateApply_queryColumnDesc.action",
                                                  Json{{"tableName", "QD_COMPLAINT_REC"}, {"columnName", "TARGETSCOPE"}});
             // Keeps the description of an entry whose code starts with "A-", in line with
             // `targetType` "A" above. With several such entries the last one wins; with none, the
             // complaint goes out without a scope.
             for (const Json& entry : table.value("types", Json::array()))
                 if (jsonText(entry, "columnValue").starts_with("A-")) complain["targetScope"] = jsonText(entry, "valueDesc");
             return Json{{"complain", complain}};
         },
         "complain", {"formNo", "status", "createDate", "creater", "dealResult", "dealDate", "empName"},
         "party/partyComplaintRec_queryComplaints.action"},
        {"favourite", "A0001", "au/personalsetupservice_insertUserFavorite.action",
         [&] { return Json{{"type", "A"}, {"sourceId", "301"}}; }, "", {"favoriteDate", "title", "empNo", "userFavoriteId"},
         "au/personalsetupservice_queryUserFavoriteByEmpNo.action", [] { return Json{{"page", 1}, {"pageSize", 100}}; }},
        {"dating profile", "A0005", "hr/dating_updateDatingMember.action",
         [&] {
             // Uses a fixed image group instead of a fresh upload, so building this body a second
             // time gives the same content. The read asks for the same employee, A0005.
             return Json{{"datingMember", {{"datingMemberId", 111}, {"height", 172}, {"bloodType", "O"},
                                           {"constellation", "05"}, {"incomeRange", "3"}, {"intresting", "跑步"},
                                           {"weChatNo", "wx_a0005"}, {"qqNo", "30005"},
                                           {"partnerRequirment", "善良"}, {"loveDeclaration", "你好"},
                                           {"isPersonalPublic", "N"}, {"imgGroupNo", "900000000000000011"}}}};
         },
         "datingMember", {"empName", "likeNum", "memberLvl", "incomeRangeName", "bloodTypeName", "empNo", "sex", "age"},
         "hr/dating_queryMemberByEmpNo.action", [] { return Json{{"empNo", "A0005"}}; }},
        {"coupon", "A0001", "grouponAu/coupon_saveUserCoupon.action",
         [&] { return Json{{"userCoupon", {{"shopCouponId", 401}, {"shopInfoId", 101}, {"singleAmountLimit", 1}}}}; },
         "userCoupon", {"userNo", "couponAmount", "useStatus", "validDate", "createDate", "fullAmount"},
         "grouponAu/coupon_queryUserCouponList.action", [] { return Json{{"keyword", 101}}; }},
        {"ware order", "A0001", "grouponAu/Shop_insertNewOrder.action",
         [&] {
             // The prices, the state and the order number are not part of the app's body; forging
             // adds them. Since `state` is among them, the read goes through everyState() and not
             // through a single state's list.
             return Json{{"orderInfo", {{"sourceId", "3001"}, {"quantity", "1"}, {"userCouponId", -1},
                                        {"consigneeAddress", "王小明/13800000001/廣東省深圳市龍華區宿舍C棟"}}}};
         },
         "orderInfo", {"orderNo", "paymentNo", "state", "totalPrice", "unitPrice", "userNo", "creater", "createDate", "payDate"},
         "grouponAu/MyOrder_queryOrders.action", [] { return everyState({{"page", 1}, {"pageSize", 100}}); }},
        {"group order", "A0001", "grouponAu/Group_insertNewOrder.action",
         [&] { return Json{{"orderInfo", {{"sourceId", 501}, {"quantity", "1"}, {"groupOrderAttr", Json::array()}}}}; },
         "orderInfo", {"orderNo", "paymentNo", "state", "totalPrice", "unitPrice", "userNo", "creater", "createDate"},
         "grouponAu/MyOrder_queryOrders.action", [] { return everyState({{"page", 1}, {"pageSize", 100}}); }},
        {"anonymous sheet", "", "nau/questionnaire_saveAnswersByTerminalNo.action",
         [&] {
             // The row's `record` is empty, so the forged columns land at the top level, beside
             // `terminalNo` and `paperNo`.
             return Json{{"terminalNo", kTerminal}, {"paperNo", "Q303"}, {"ansEmpInfos", Json::array()},
                         {"paperAnsBodies", Json::array({{{"paperBodyId", 501}, {"ansA", "準點"}},
                                                         {{"paperBodyId", 502}, {"ansA", "很好"}}})}};
         },
         "", {"attendance", "respondent", "paperTitle", "status"}, "nau/questionnaire_queryAnswersByTerminalNo.action",
         [] { return Json{{"terminalNo", kTerminal}, {"paperNo", "Q303"}}; }},
        {"real-name sheet", "A0004", "au/questionnaire_saveAnswersByUserNo.action",
         [&] {
             // Paper Q307 is named in both the write and the read. The two lists differ in kind:
             // `ansEmpInfos` answers by property id, `paperAnsBodies` by question id.
             return Json{{"paperNo", "Q307"},
                         {"ansEmpInfos", Json::array({{{"targetEmpPropId", 31}, {"propVal", "F01"}},
                                                      {{"targetEmpPropId", 32}, {"propVal", "A1"}}})},
                         {"paperAnsBodies", Json::array({{{"paperBodyId", 901}, {"ansA", "Y"}},
                                                         {{"paperBodyId", 902}, {"ansA", "很好"}}})}};
         },
         "", {"attendance", "respondent", "userNo", "empNo"}, "au/questionnaire_queryAnswersByUserNo.action",
         [] { return Json{{"paperNo", "Q307"}}; }},
        {"vote", "A0001", "au/vote_saveAnswersByUserNo.action",
         [&] {
             // The vote is read back through the paper's questions, not through a sheet of the
             // voter's, so a forged `voteCount` would be looked for there.
             return Json{{"paperNo", "V204"}, {"ansEmpInfos", Json::array()},
                         {"paperAnsBodies", Json::array({{{"paperBodyId", 2041}, {"ansA", "Y"}}})}};
         },
         "", {"attendance", "voteCount", "userNo", "empNo"}, "au/vote_queryQuestionsByPaperNo.action",
         [] { return Json{{"paperNo", "V204"}}; }},
        {"draw shares", "A0001", "grouponAu/BonusGoods_insertOrder.action",
         [&] { return Json{{"bonusOrder", {{"quantity", "1"}, {"bonusGoodsId", 900}}}}; }, "bonusOrder",
         {"orderNo", "paymentNo", "state", "totalPrice", "userNo", "bonusNos", "createDate"},
         "grouponAu/MyOrder_queryBonusOrders.action", [] { return everyState({{"page", 1}, {"pageSize", 100}}); }},
        {"song request", "A0001", "hr_nau/RequestSong_submitRequestSong.action",
         [&] {
             // The play date is a day at midnight: two days ahead is cut to its first ten
             // characters, "2026-12-16", and gets "T00:00:00" appended. It calls the clock itself
             // because day() returns Json, which cannot be cut like a string.
             return Json{{"requestSong", {{"songName", "晨光小路"}, {"singer", "林曉風"}, {"wishes", "生日快樂"},
                                          {"wishType", "A"}, {"targetType", "1"},
                                          {"targetList", {{{"targetNo", "C0101"}, {"targetName", "別名"}}}},
                                          {"playDate", CampusClock().day(2).substr(0, 10) + "T00:00:00"},
                                          {"wishLength", ""}}}};
         },
         "requestSong", {"status", "empNo", "empName", "deptName", "requestDate", "requestSongId", "playTime"},
         "hr/RequestSong_queryRequestSongsByEmp.action", [] { return Json{{"page", 1}, {"pageSize", 100}}; }},
        {"course report", "A0001", "kvt/mobilejuri/courseTest_insertReportContent.action",
         [&] { return Json{{"coursewareNo", "KJ-E03"}, {"reportContent", "安全第一，預防為主。"}}; }, "",
         {"userReportId", "reportTime", "testScore", "userNo", "reportId"},
         "kvt/mobilejuri/courseTest_queryReportContent.action", [] { return Json{{"coursewareNo", "KJ-E03"}}; }},
        {"course report, changed", "A0001", "kvt/mobilejuri/courseTest_updateUserReport.action",
         [&] {
             // Reads the report the row before filed for the same courseware. An answer without
             // one gives an empty object, to which just the text is added.
             Json report = postJson("kvt/mobilejuri/courseTest_queryReportContent.action", Json{{"coursewareNo", "KJ-E03"}},
                                    token("A0001"))
                               .second.value("report", Json::object());
             // The stored record calls its text `reportCont`, while the insert route took it as
             // `reportContent`. Using the insert's name here would add a stray key and leave the
             // text unchanged.
             report["reportCont"] = "安全第一，預防為主，綜合治理。";
             return Json{{"report", report}};
         },
         "report", {"reportTime", "testScore", "userNo", "paperNo"}, "kvt/mobilejuri/courseTest_queryReportContent.action",
         [] { return Json{{"coursewareNo", "KJ-E03"}}; }},
        {"activity sign-up", "A0001", "party/activity_submitActivityApply.action",
         [&] {
             // The replies sit one level deeper, in a list keyed by request id. The forged columns
             // go on the sign-up itself, not on these entries.
             return Json{{"activityEnter", {{"activityInfoId", "8101"},
                                            {"activityEntReqList", Json::array({{{"activityRequestId", "81011"}, {"requestReply", "M"}},
                                                                                {{"activityRequestId", "81012"}, {"requestReply", "前鋒"}}})}}}};
         },
         "activityEnter", {"isEnter", "enterNum", "empNo", "empName", "enterDate"}, "party/activity_queryActivityList.action",
         [] { return Json{{"page", 1}, {"pageSize", 100}}; }},
        // The leave the rows above filed: a leave of this year.
        {"sign-off start", "A0001", "workflow/workFlow_startProcessByFormNo.action",
         [&] {
             // The leave is looked up here and again in the read, and both give the same id as
             // long as nothing files another leave in between. The sign-off chain is fetched for
             // the same form number that is sent.
             return Json{{"formNo", "HRM003-VLHB"}, {"vars", Json::object()}, {"userOrderId", newestLeave()},
                         {"modeles", test::signOffChain(*sandbox, token("A0001"), "HRM003-VLHB")}};
         },
         "", {"orderState", "taskes", "signDate", "applyEmpNo"}, "workflow/workFlow_queryOrderInfoByUserOrderId.action",
         [&] { return Json{{"userOrderId", newestLeave()}}; }},
        {"courseware comment", "A0001", "kvt/mobilejuri/addCoursewareGradeLog.action",
         [&] { return Json{{"coursewareNo", "KJ001"}, {"scoreNum", "5"}, {"userComment", "講得清楚"}}; }, "",
         {"creater", "empName", "createDate", "portraitPath", "empSex", "commentContent"},
         "kvt/mobilejuri/queryCoursewareUserGradesByPage.action",
         [] { return Json{{"coursewareNo", "KJ001"}, {"page", 1}, {"pageSize", 100}}; }},
        {"dish praise", "A0002", "au/dish_addPraise.action", [&] { return Json{{"dishId", 104}}; }, "",
         {"priseCount", "praiseId", "userPraiseId", "empNo"}, "au/dish_queryDishes.action",
         [] { return Json{{"restaNo", "R021"}}; }},
    };
    // The checks are EXPECTs, so a failing row does not stop the ones after it. A later row may
    // then fail as well because it misses the record this one should have left.
    for (const auto& route : routes) {
        SCOPED_TRACE(route.what);
        Json body = route.body();
        // A reference, so forging the record alters the body that is posted. For "cerB" it points
        // at that inner object; for an empty key it is the body itself.
        Json& record = *route.record ? body[route.record] : body;
        // Adds the column where the app sends none and replaces it where it does. The mark is text
        // even for numeric columns, so a route may refuse it for its type; that counts as a valid
        // outcome below.
        for (const char* column : route.serverOwned) record[column] = kForged;
        auto [status, answer] = postJson(route.path, body, token(route.who));
        // Stored (200) or refused (551, or 552 and 400 where the route refuses so).
        EXPECT_TRUE(status == 200 || status == 551 || status == 552 || status == 400)
            << status << " " << answer.dump().substr(0, 300);
        // Searching the serialised answer finds the mark at any depth and under any key, also
        // where the server might have copied it to another column. The mark is plain ASCII without
        // quotes or backslashes, so JSON text shows it unchanged.
        const std::string stored = read(route).dump();
        const std::size_t forged = stored.find(kForged);
        // Shows about 200 characters before the mark: found at 1000, the excerpt runs from 800 to
        // 1100; found at 150, it starts at 0. GoogleTest evaluates the message just on failure, so
        // the subtraction is not run when the mark is absent.
        EXPECT_EQ(forged, std::string::npos) << stored.substr(forged < 200 ? 0 : forged - 200, 300);
        // Nor does the answer claim them as the record kept.
        const std::string answered = answer.dump();
        // This covers refusals too: an error text that echoes the forged value fails the row.
        EXPECT_EQ(answered.find(kForged), std::string::npos) << answered.substr(0, 300);
        // A stored body is already the row's record, and posting the plain one as well would file
        // it twice.
        if (status == 200) continue;
        // Refused: the app's own body is stored, so the route was tried in earnest.
        auto [clean, cleanAnswer] = postJson(route.path, route.body(), token(route.who));
        // Nothing but 200 will do here, as a route that refuses every body would otherwise pass.
        // The body was built anew, without forged columns, and what it stores is also what a
        // following "stored" row picks up.
        EXPECT_EQ(clean, 200) << cleanAnswer.dump().substr(0, 300);
    }
}

}  // namespace
