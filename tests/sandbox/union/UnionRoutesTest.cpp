/*
 * Drives the employee union's routes of a sandbox over loopback and checks the JSON replies, the
 * account records and the files served. Requests go through the fixture's `post`, whose reply
 * carries the HTTP status as "$status" beside the body's own fields. Here 550 answers a call
 * without a login, 551 a request barred by ownership or by the state of a record, and 552 a
 * complaint that fails a form check. The tests count on exact seeded totals, and those that file
 * something add to these totals as they go, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackSandboxTest.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The sandbox with the union's complaints, clubs, hardship aid and policy notices as shipped.
struct UnionRoutesTest : test::LoopbackSandboxTest {
    // Copied from the base fixture's tokens while the test object is being constructed, so the
    // base must have set them by then. A token assigned later, in a `SetUp`, would not reach these
    // copies.
    std::string a = a0001, b = a0002;

    Json post(const std::string& path, const std::string& token, const Json& body = nullptr) {
        return postWithStatus(path, token, body);
    }
    // The limit is fixed at ten rows, which the size checks of the tests rely on.
    Json complaints(const std::string& token, int page) {
        return post("party/partyComplaintRec_queryComplaints.action", token, {{"page", page}, {"limit", 10}});
    }
    // The club as this token's employee sees it: "status" and "formNo" come from their own
    // application, so two tokens can get different replies for one id.
    Json club(const std::string& token, int id) {
        return post("party/union_queryUnionInfoById.action", token, {{"unionInfoId", std::to_string(id)}})["unionInfo"];
    }
    // A sign-off start of a join application with `signer` on its one step.
    Json start(const std::string& token, const Json& enterId, const std::string& signer) {
        // The steps are taken from the server's own form model and sent back with only the signers
        // filled in, so the start matches the form as it stands.
        Json model = post("workflow/workFlow_queryFormModel.action", token, {{"formNo", "UNION-VLHB"}});
        Json steps = model["modeles"];
        // Iterates by reference because the signers are written into `steps` itself. Steps that
        // are not a "TaskModel" go back unchanged.
        for (auto& step : steps)
            if (step["modelType"] == "TaskModel")
                step["signActores"] = Json::array({{{"actorEmpNo", signer}, {"actorEmpName", "簽核人"}}});
        // `userOrderId` ties the sign-off to the saved application: it is the "unionEnterId" that
        // the submit route returned.
        return post("workflow/workFlow_startProcessByFormNo.action", token,
                    {{"formNo", "UNION-VLHB"}, {"vars", Json::object()}, {"userOrderId", enterId},
                     {"modeles", steps}});
    }
};

TEST_F(UnionRoutesTest, ComplaintsArePagedByLimitWithTheTotalAndEachEmployeeSeesOnlyTheirOwn) {
    // 23 complaints at ten a page fill pages one and two and leave 23 - 20 = 3 for page three.
    Json first = complaints(a, 1), third = complaints(a, 3);
    EXPECT_EQ(first["total"], 23);
    EXPECT_EQ(first["complaintRecList"].size(), 10u);
    EXPECT_EQ(third["complaintRecList"].size(), 3u);
    EXPECT_EQ(first["complaintRecList"][0]["creater"], "A0001");
    EXPECT_EQ(complaints(b, 1)["total"], 0);  // the samples are A0001's own filings

    Json body = {{"complain",
                  {{"complainType", "A"}, {"isRealName", "Y"}, {"targetType", "B"}, {"targetScope", "宿舍"},
                   {"target", "三號樓"}, {"complainContent", "熱水不熱"}, {"affixGroupNo", ""}}}};
    EXPECT_EQ(post("party/partyComplaintRec_saveComplaint.action", b, body)["$status"], 200);
    EXPECT_EQ(complaints(b, 1)["total"], 1);
    EXPECT_EQ(complaints(b, 1)["complaintRecList"][0]["complainContent"], "熱水不熱");
    // The body sent no status, so the "1" is the server's.
    EXPECT_EQ(complaints(b, 1)["complaintRecList"][0]["status"], "1");
    EXPECT_EQ(complaints(a, 1)["total"], 23);  // A0002's complaint is not A0001's
}

TEST_F(UnionRoutesTest, ASaveIsCheckedAsTheFormChecksAndPayFeedbackStillGoesToThePayRoute) {
    struct Case {
        Json complain;
        int status;
    };
    // Each case below changes one key of this accepted complaint, so a refusal can only come from
    // that key.
    const Json good = {{"complainType", "B"}, {"isRealName", "N"}, {"targetType", "A"}, {"targetScope", "一廠"},
                       {"target", ""}, {"complainContent", "內容"}, {"affixGroupNo", ""}};
    // 160 of these characters take 480 bytes in UTF-8, so a limit that counted bytes would refuse
    // the text. The `x` case of 161 shows that the same limit holds for single-byte text.
    std::string longest;
    for (int i = 0; i < 160; ++i) longest += "訴";
    auto with = [&](const char* key, Json value) {
        Json c = good;
        c[key] = std::move(value);
        return c;
    };
    const Case cases[] = {
        {good, 200},
        {with("complainContent", ""), 552},
        {with("complainContent", std::string(161, 'x')), 552},
        {with("complainContent", longest), 200},         // 160 Chinese characters
        {with("complainContent", longest + "訴"), 552},  // 161
        {with("target", "一二三四五六七八九十一二三四五六"), 552},  // 16 characters
        {with("target", "一二三四五六七八九十一二三四五"), 200},    // 15
        {with("isRealName", "匿名"), 552},
        {with("targetType", "F"), 552},
        {with("targetScope", ""), 552},
        {with("targetScope", "宿舍"), 552},  // a scope of kind "B", not of "A"
        {with("targetScope", "火星"), 552},
    };
    // These saves accumulate in A0001's list: the three cases with status 200 stay filed and count
    // in the total at the end of the test.
    for (const Case& c : cases)
        EXPECT_EQ(post("party/partyComplaintRec_saveComplaint.action", a, {{"complain", c.complain}})["$status"], c.status)
            << c.complain.dump();
    // The pay-anomaly feedback files kind "C" for a month of a payslip, as before.
    const std::string last = jsonText(post("au/employeeSearch_querySalaryInfoStartDate.action", a, Json::object()),
                                      "salaryEndDate");
    // The year is read from characters 0 to 3 and the month from 5 and 6, so seven are needed.
    // "2024-05", for instance, gives 2024 and 5, and the target "202405".
    ASSERT_GE(last.size(), 7u);
    const int year = std::stoi(last.substr(0, 4)), month = std::stoi(last.substr(5, 2));
    // Counted before the feedback is filed, so the check after it holds however many the seed has
    // for that month.
    const std::size_t filed =
        post("hr/wageInfo_queryComplaintsByMonth.action", a, {{"year", year}, {"month", month}})["complaintRecList"].size();
    // Target type "F" is refused for kind "B" in the table above but accepted here, so the kind
    // decides which rules apply.
    Json pay = {{"complainType", "C"}, {"target", last.substr(0, 4) + last.substr(5, 2)}, {"targetType", "F"},
                {"status", "1"}, {"targetScope", "加班費"}, {"complainContent", "少算一天"}, {"isRealName", "N"}};
    EXPECT_EQ(post("party/partyComplaintRec_saveComplaint.action", a, {{"complain", pay}})["$status"], 200);
    EXPECT_EQ(post("hr/wageInfo_queryComplaintsByMonth.action", a, {{"year", year}, {"month", month}})["complaintRecList"].size(),
              filed + 1);
    // 23 seeded and 3 accepted above make 26. The feedback would make it 27 if it were listed
    // here.
    EXPECT_EQ(complaints(a, 1)["total"], 26);  // the three good complaints, not the feedback
}

// Joining makes an employee a member from today; a member's join changes nothing, his day
// of joining included.
TEST_F(UnionRoutesTest, AJoinStampsTheDayOnceAndAMembersDayStays) {
    const std::string today = sandbox->clock().text("yyyy-MM-dd");
    // Shows that A0002 starts as no member, so the "Y" below is the work of the join.
    EXPECT_EQ(jsonText(sandbox->accounts().userOf("A0002"), "isUnionMembers"), "N");
    EXPECT_EQ(post("au/joinUnion.action", b)["$status"], 200);
    EXPECT_EQ(jsonText(sandbox->accounts().userOf("A0002"), "isUnionMembers"), "Y");
    EXPECT_EQ(jsonText(sandbox->accounts().userOf("A0002"), "joinUnionDate"), today);
    // A0001 is a member already: the repeated join still answers 200, and only the date shows that
    // nothing was written.
    EXPECT_EQ(post("au/joinUnion.action", a)["$status"], 200);
    EXPECT_EQ(jsonText(sandbox->accounts().userOf("A0001"), "joinUnionDate"), "2015-03-01T00:00:00");
}

// A complaint keeps the filer's own photos; one naming another's group is refused, not
// filed without them.
TEST_F(UnionRoutesTest, AComplaintKeepsOnlyPhotosTheFilerUploaded) {
    // A new group of A0001's photos.
    const std::string photos = test::uploadPicture(*sandbox, a);
    const Json complain = {{"complainType", "A"}, {"isRealName", "N"}, {"targetType", "A"}, {"targetScope", "一廠"},
                           {"target", ""}, {"complainContent", "內容"}, {"affixGroupNo", photos}};
    EXPECT_EQ(post("party/partyComplaintRec_saveComplaint.action", a, {{"complain", complain}})["$status"], 200);
    EXPECT_EQ(complaints(a, 1)["complaintRecList"][0]["affixGroupNo"], photos);
    // The whole reply is kept, total and rows, so the comparison after the refusal catches a
    // complaint filed without its photos as well.
    const Json before = complaints(b, 1);
    Json refused = post("party/partyComplaintRec_saveComplaint.action", b, {{"complain", complain}});
    EXPECT_EQ(refused["$status"], 551);
    EXPECT_EQ(refused["errormessage"], "附件不存在或不是您的附件！");
    EXPECT_EQ(complaints(b, 1), before);
}

// A filed complaint's photo group is the complaint's: no photo of it is deleted, the group
// is not deleted whole. "1528" is a seeded complaint's, the other the one just filed.
TEST_F(UnionRoutesTest, AFiledComplaintsPhotoGroupStaysWhole) {
    const std::string photos = test::uploadPicture(*sandbox, a);
    const Json complain = {{"complainType", "B"}, {"isRealName", "Y"}, {"targetType", "A"}, {"targetScope", "一廠"},
                           {"target", ""}, {"complainContent", "內容"}, {"affixGroupNo", photos}};
    ASSERT_EQ(post("party/partyComplaintRec_saveComplaint.action", a, {{"complain", complain}})["$status"], 200);
    // The literal is wrapped in `std::string` because a braced list in a range-for needs elements
    // of one type.
    for (const std::string& group : {photos, std::string("1528")}) {
        SCOPED_TRACE(group);
        // Taken before both attempts at deletion and compared after them, so a refusal that still
        // removed a photo would fail the test.
        Json held = post("hr/queryAffix.action", a, {{"affixGroupNo", group}})["fileInfoList"];
        ASSERT_TRUE(held.is_array() && !held.empty()) << held.dump();
        // Points into `held`, which must stay unmodified while `first` is in use.
        const Json* first = jsonFind(held[0], "affixId");
        ASSERT_TRUE(first);
        Json one = post("hr/deletePermissionImg.action", a, {{"affixGroupNo", group}, {"affixId", *first}});
        EXPECT_EQ(one["$status"], 551);
        EXPECT_EQ(one["errormessage"], "申請已提交，附件不能再更改！");
        EXPECT_EQ(post("hr/deleteImgs.action", a, {{"affixGroupNo", group}})["$status"], 551);
        EXPECT_EQ(post("hr/queryAffix.action", a, {{"affixGroupNo", group}})["fileInfoList"], held);
    }
}

TEST_F(UnionRoutesTest, AJoinIsTheEmployeesOwnAndItsSignOffMustStartWithTheClubChief) {
    EXPECT_EQ(post("party/union_queryAllUnions.action", a)["unionInfoList"].size(), 7u);
    EXPECT_FALSE(club(a, 1).contains("status"));
    Json saved = post("party/union_submitUnionApply.action", a,
                      {{"unionApply", {{"experience", "外拍三年"}, {"honor", ""}, {"unionInfoId", 1}}}})["unionApply"];
    ASSERT_TRUE(saved.contains("unionEnterId"));
    EXPECT_EQ(saved["status"], "0");
    EXPECT_EQ(club(a, 1)["formNo"], saved["formNo"]);
    EXPECT_FALSE(club(b, 1).contains("status"));  // A0002 has not applied

    // A renewal keeps the application; another's id is refused.
    Json again = post("party/union_submitUnionApply.action", a,
                      {{"unionApply", {{"unionInfoId", 1}, {"unionEnterId", saved["unionEnterId"]}, {"experience", "四年"}}}});
    EXPECT_EQ(again["unionApply"]["unionEnterId"], saved["unionEnterId"]);
    EXPECT_EQ(post("party/union_submitUnionApply.action", b,
                   {{"unionApply", {{"unionInfoId", 1}, {"unionEnterId", saved["unionEnterId"]}}}})["$status"], 551);

    // The reply gives the id as text, while the start is sent a number.
    const long long enterId = std::stoll(saved["unionEnterId"].get<std::string>());
    EXPECT_EQ(start(a, enterId, "A0009")["$status"], 551);  // not the chief
    EXPECT_EQ(start(b, enterId, "B0101")["$status"], 551);  // not A0002's application
    // The two refused starts left the application open at "0". Were it in sign-off already, the
    // valid start below would not be a fair trial.
    EXPECT_EQ(club(a, 1)["status"], "0");
    EXPECT_EQ(start(a, enterId, "B0101")["$status"], 200);
    EXPECT_EQ(club(a, 1)["status"], "S");
    // In sign-off it cannot be submitted again.
    EXPECT_EQ(post("party/union_submitUnionApply.action", a, {{"unionApply", {{"unionInfoId", 1}}}})["$status"], 551);
}

TEST_F(UnionRoutesTest, TheAllianceAnnouncementAndTheClubPicturesAreServed) {
    // An empty token is enough for the announcements, unlike the members' records, which answer
    // 550 without one.
    Json doc = post("nau/announcement_queryAnnounceById.action", "", {{"id", 16697836}});
    EXPECT_EQ(doc["announcement"]["htmlTitle"], "社團聯盟章程");
    EXPECT_EQ(post("nau/announcement_queryAnnounceById.action", "", {{"id", 501}})["$status"], 200);  // others as before
    for (const char* path : {"/vlhb/resources/download/union/logo/photo.png", "/vlhb/resources/download/union/bg/photo.png",
                             "/vlhb/resources/download/pubnotice/html/union/16697836.html"}) {
        auto res = client->Get(path);
        // Stops the test when no response came, since `res` must not be dereferenced then.
        ASSERT_TRUE(test::answered(res)) << path;
        EXPECT_EQ(res->status, 200) << path;
    }
}

// One kind's aid applications, page `page` of ten.
Json kindPage(UnionRoutesTest& t, const std::string& token, const std::string& kind, int page) {
    return t.post("party/succour_querySucApply.action", token, {{"succourType", kind}, {"page", page}, {"limit", 10}});
}

TEST_F(UnionRoutesTest, TheMembersOwnRecordsFollowTheTokenWhateverEmployeeTheBodyNames) {
    Json own = post("party/succour_querySucApplyByEmp.action", b, {{"empNo", "A0001"}});
    ASSERT_EQ(own["$status"], 200);
    // Counted so that the owner check cannot pass merely because all four lists were empty.
    std::size_t records = 0;
    for (const char* key : {"desttiuieSuccourApplyList", "linealHospSuccourApplyList", "hospitalVisitSuccourApplyList",
                            "dieVisitSuccourApplyList"}) {
        ASSERT_TRUE(own[key].is_array()) << key;
        for (auto& record : own[key]) {
            EXPECT_EQ(record["empNo"], "A0002");
            ++records;
        }
    }
    EXPECT_GT(records, 0u);
    // A kind without records still comes as an empty array, as the loop's `is_array` check
    // demands.
    EXPECT_TRUE(own["dieVisitSuccourApplyList"].empty());
    EXPECT_EQ(post("party/succour_querySucApplyByEmp.action", "", {{"empNo", "A0001"}})["$status"], 550);
}

TEST_F(UnionRoutesTest, OneKindIsPagedByLimitWithTheTotalOfTheMembersOwnApplications) {
    Json first = kindPage(*this, a, "3", 1);
    // 25 applications give pages of 10, 10 and 5. The page past the end is empty and not an error.
    EXPECT_EQ(first["total"], 25);
    EXPECT_EQ(first["succourApplyList"].size(), 10u);
    EXPECT_EQ(kindPage(*this, a, "3", 3)["succourApplyList"].size(), 5u);
    EXPECT_TRUE(kindPage(*this, a, "3", 4)["succourApplyList"].empty());
    for (int page : {1, 2, 3}) {
        Json rows = kindPage(*this, a, "3", page)["succourApplyList"];
        // The owner is under "applyNo" in these rows, where the by-employee route above has
        // "empNo".
        for (auto& record : rows) EXPECT_EQ(record["applyNo"], "A0001");
    }
    EXPECT_EQ(kindPage(*this, a, "4", 1)["total"], 0);
    // Another member's pages hold only theirs.
    Json others = kindPage(*this, b, "3", 1)["succourApplyList"];
    for (auto& record : others) EXPECT_EQ(record["applyNo"], "A0002");
}

TEST_F(UnionRoutesTest, PolicyDocumentsCarryCompletePictureAddressesThatAreServed) {
    Json menu = post("party/policyAnnounce_queryUnionMenu.action", a);
    ASSERT_EQ(menu["webMenuList"].size(), 3u);
    Json docs = menu["webMenuList"][0]["htmlDocList"];
    ASSERT_EQ(docs.size(), 3u);
    const std::string url = docs[0]["smallImgUrl"];
    // Built from the sandbox's actual port, so an address with a fixed host or port in it would
    // not match.
    const std::string prefix = "http://127.0.0.1:" + std::to_string(sandbox->port()) + "/";
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    auto picture = client->Get(("/" + url.substr(prefix.size())).c_str());
    ASSERT_TRUE(test::answered(picture));
    EXPECT_EQ(picture->status, 200);
    EXPECT_TRUE(menu["webMenuList"][2]["htmlDocList"].empty());
    // Unlike the picture's address, "htmlContentUrl" is relative to the download folder, so the
    // path before it is added here.
    auto page = client->Get(("/vlhb/resources/download/" + std::string(docs[0]["htmlContentUrl"])).c_str());
    ASSERT_TRUE(test::answered(page));
    EXPECT_EQ(page->status, 200);
}

}  // namespace
