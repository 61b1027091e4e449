/*
 * Checks that a route storing a photo group with a record accepts only a group of the employee who
 * sends it. Requests go straight to a sandbox in process, under the sessions of two employees who
 * each own seeded groups. The first test sends every route in its table a group of the other
 * employee, a number nobody holds and the sender's own. The second does the same for complaints,
 * where the group may be left out, and also reads the list back to see what was filed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The same words answer a group of another employee and a number that nobody holds.
constexpr const char* kNotYours = "附件不存在或不是您的附件！";

// Every route that stores a photo group with its record, walked by two employees: A0001
// owns the seeded groups 1001 and 1101, A0002 owns 1201 and 1301.
class PhotoGroupRoutesTest : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so records saved in one do not reach the other. The
    // home and the stopped clock are members and so already in place when the sandbox is made
    // here.
    void SetUp() override {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        tokens["A0001"] = sandbox->issueSession("A0001");
        tokens["A0002"] = sandbox->issueSession("A0002");
    }
    // A body that does not parse is read as an empty object, so this can be called on any answer.
    std::string errorOf(const Answer& answer) {
        return jsonText(parseJson(answer.body).value_or(Json::object()), "errormessage");
    }

    // Declared before the sandbox so that it is destroyed after it.
    test::TempHome home;
    test::StillClockScope still;  // one today for the test and the server
    std::unique_ptr<Sandbox> sandbox;
    // Session tokens by employee number. Looking up a number not set in SetUp would quietly add an
    // empty token.
    std::map<std::string, std::string> tokens;
};

TEST_F(PhotoGroupRoutesTest, ARecordKeepsOnlyItsOwnersPhotoGroup) {
    struct Route {
        const char* what;
        const char* path;
        const char* who;
        // A seeded group that belongs to `who`.
        const char* ownGroup;
        // Builds the body around a given group, so the same form can be sent with each of the
        // three; the field that holds the group differs by route.
        std::function<Json(const std::string& group)> body;
    };
    const Route routes[] = {
        {"cash gift, new", "hr/cashgiftApply_insertCashgiftApply.action", "A0001", "1101",
         [](const std::string& g) {
             // Dates are counted from the stopped clock's today, here ten days back, so the form
             // does not age with the calendar. A cash gift names its group in "appendix".
             return Json{{"cashgiftB", {{"cashType", "1"}, {"spouseName", "周曉燕"}, {"spouseId", "440301199408094567"},
                                        {"registDate", CampusClock().day(-10)}, {"appendix", g}}}};
         }},
        {"cash gift, stored", "hr/cashgiftApply_updateCashgift.action", "A0001", "1101",
         [](const std::string& g) {
             // The id points the update at a stored cash gift, where the row above creates one.
             return Json{{"cashgiftB", {{"cashgiftApplyBId", 61001}, {"cashType", "1"}, {"spouseName", "陳美玲"},
                                        {"spouseId", "440301199105061234"}, {"registDate", CampusClock().day(-20)},
                                        {"appendix", g}}}};
         }},
        {"filing, new", "hr/specialWomanApply_insertWomanApply.action", "A0002", "1301",
         [](const std::string& g) { return Json{{"womanB", {{"applyType", "1"}, {"birthTimes", "2"}, {"affixGroupNo", g}}}}; }},
        {"filing, stored", "hr/specialWomanApply_updateWomanApply.action", "A0002", "1301",
         [](const std::string& g) {
             return Json{{"womanB", {{"specialWomanApplyBId", 71001}, {"applyType", "1"}, {"affixGroupNo", g}}}};
         }},
        {"lounge bed", "party/womanZone_saveBedApply.action", "A0002", "1201",
         [](const std::string& g) {
             // The lounge form names its group in applyFile.
             return Json{{"apply", {{"specialWomanBedId", 113}, {"specialBeginDate", CampusClock().day(100)},
                                    {"specialEndDate", CampusClock().day(120)}, {"applyFile", g}}}};
         }},
        {"leave", "hr/LeaveApply_insertLeave.action", "A0001", "1001",
         [](const std::string& g) { return Json{{"leaveApplyB", {{"applyEmpNo", "A0001"}, {"affixGroupNo", g}}}}; }},
        {"card exception", "hr/CardExceptApply_insertCardExcept.action", "A0001", "1001",
         [](const std::string& g) { return Json{{"cardExcept", {{"exceptionReason", "忘記打卡"}, {"affixGroupNo", g}}}}; }},
        {"certificate", "hr/certificateApply_insertCashgiftApply.action", "A0001", "1001",
         [](const std::string& g) { return Json{{"cerB", {{"certificateType", "1"}, {"affixNo", g}}}}; }},
        {"debit card", "hr/DebitCardApply_insertDebitCard.action", "A0001", "1001",
         [](const std::string& g) { return Json{{"debitB", {{"currentBankName", "招商銀行"}, {"affixGroupNo", g}}}}; }},
        {"personal data", "hr/personalApply_savePersonalApplys.action", "A0001", "1001",
         [](const std::string& g) {
             return Json{{"personApplyB", {{"applyType", "B"}, {"affixGroupNo", g},
                                           {"changeFields", Json::array({{{"changedFieldNo", "QQ_NO"}, {"currentValue", "1"}}})}}}};
         }},
    };
    for (const auto& route : routes) {
        const std::string other = std::string(route.who) == "A0001" ? "A0002" : "A0001";
        // A group the sender does not own: routes walked by A0001 are sent 1201, those walked by
        // A0002 are sent 1101.
        const std::string othersGroup = other == "A0001" ? "1101" : "1201";
        const std::string& token = tokens[route.who];
        // Another employee's group, and one that nobody holds, are refused.
        for (const std::string& group : {othersGroup, std::string("9999")}) {
            Answer refused = test::postToSandbox(*sandbox, route.path, token, route.body(group));
            EXPECT_EQ(refused.status, 551) << route.what << " with " << group;
            EXPECT_EQ(errorOf(refused), kNotYours) << route.what << " with " << group;
        }
        // The owner's own group passes this check (the route's other rules decide the rest).
        Answer own = test::postToSandbox(*sandbox, route.path, token, route.body(route.ownGroup));
        // Only the ownership refusal is ruled out here. Group 1001, for one, already backs a
        // seeded data change, so a new certificate naming it may still be refused, but in other
        // words.
        EXPECT_NE(errorOf(own), kNotYours) << route.what;
    }
}

// A complaint's photos are optional, but a group it names is the filer's own: another
// employee's group, or one nobody holds, is refused rather than filed without its
// photos; the filer's own group with no photos left files as one without photos.
TEST_F(PhotoGroupRoutesTest, AComplaintNamingAGroupNotTheFilersOwnIsRefused) {
    // Complete but for targetScope, which is filled in below, so that the group is the only thing
    // that varies between the cases.
    Json complain{{"complainType", "A"}, {"isRealName", "Y"}, {"targetType", "A"}, {"targetScope", ""},
                  {"complainContent", "食堂排隊太久"}};
    const Json table = sandbox->answerAs("A0002", "vlhb/hr/certificateApply_queryColumnDesc.action",
                                         Json{{"tableName", "QD_COMPLAINT_REC"}, {"columnName", "TARGETSCOPE"}});
    // The scope's wording is taken from the sandbox's own table rather than written here. Entries
    // whose value starts with "A-" go with targetType "A"; if several do, the last one is used.
    for (const Json& entry : table.value("types", Json::array()))
        if (jsonText(entry, "columnValue").starts_with("A-")) complain["targetScope"] = jsonText(entry, "valueDesc");
    // The first row of A0002's complaint list, which the checks below rely on being the latest
    // filed, or a null Json when she has none.
    auto newest = [&] {
        Json list = parseJson(test::postToSandbox(*sandbox, "party/partyComplaintRec_queryComplaints.action",
                                                  tokens["A0002"], Json::object())
                                  .body)
                        .value_or(Json::object());
        const Json rows = list.value("complaintRecList", Json::array());
        return rows.empty() ? Json() : rows[0];
    };
    // A0002 empties a new group of her own.
    const std::string emptied = test::uploadPicture(*sandbox, tokens["A0002"]);
    // Removing the only picture leaves a group that is still hers but holds nothing, the state the
    // third case needs.
    ASSERT_EQ(test::removePictures(*sandbox, tokens["A0002"], emptied), 1);
    struct Case {
        const char* name;
        const char* group;
        // Empty when the complaint is to be filed.
        const char* refusal;
    };
    // The third case points into `emptied`, which must therefore outlive this table.
    const Case cases[] = {
        {"another's group", "1101", kNotYours},
        {"a group nobody holds", "9999", kNotYours},
        {"her own group, emptied", emptied.c_str(), ""},
        {"no group", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the post, so that a refused complaint can be shown to have left the list's
        // first row unchanged.
        const Json before = newest();
        // The case without a group sends the field empty rather than leaving it out.
        complain["affixGroupNo"] = c.group;
        Answer filed = test::postToSandbox(*sandbox, "party/partyComplaintRec_saveComplaint.action", tokens["A0002"],
                                           Json{{"complain", complain}});
        EXPECT_EQ(errorOf(filed), c.refusal) << filed.body;
        if (*c.refusal) {
            EXPECT_EQ(newest(), before);  // nothing filed
            continue;
        }
        EXPECT_EQ(filed.status, 200);
        // Holds for both filed cases: a complaint that named the emptied group is stored with no
        // group at all, not with that group's number.
        EXPECT_EQ(jsonText(newest(), "affixGroupNo"), "");
    }
}

}  // namespace
