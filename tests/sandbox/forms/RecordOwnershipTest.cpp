/*
 * Sends requests about A0001's applications under A0002's token and expects status 551 for each.
 * The fixture builds a sandbox and a session per employee, and the helper wraps a path, token and
 * body into a request dispatched directly to that sandbox. A0001's lists are taken once before the
 * requests and once after, so a refusal that still altered a listed record fails the test too.
 */
#include <gtest/gtest.h>

#include "sandbox/Sandbox.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data: every route that reads or changes one application answers for the
// token's employee only, and another's record stays as it was.
class RecordOwnershipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Created before the sessions, since both tokens are issued by this instance.
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        mine = sandbox->issueSession("A0001");
        other = sandbox->issueSession("A0002");
    }
    Answer call(const std::string& path, const std::string& token, const Json& body) {
        Request r;
        r.method = "POST";
        // Callers pass the path without its prefix: "hr/LeaveApply_deleteLeave.action" is sent as
        // "vlhb/hr/LeaveApply_deleteLeave.action".
        r.path = "vlhb/" + path;
        r.headers.emplace("token", token);
        r.body = body.dump();
        return sandbox->dispatch(r);
    }
    // A0001's three lists as they stand.
    Json ownLists() {
        Json lists = Json::array();
        // Read with A0001's own token, one page of up to 100 rows per list; the fixed order of
        // paths lets two results be compared whole.
        for (const char* path : {"hr/LeaveApply_queryLeavesByPage.action", "hr/certificateApply_queryCertificateApply.action",
                                 "hr/CardExceptApply_queryCardExcepts.action"})
            lists.push_back(parseJson(call(path, mine, Json{{"page", 1}, {"pageSize", 100}}).body).value_or(Json()));
        return lists;
    }

    std::unique_ptr<Sandbox> sandbox;
    std::string mine, other;
};

TEST_F(RecordOwnershipTest, AnotherEmployeesRecordIsNeitherReadNorChanged) {
    // A0001's open leave 3000, open card exception 7001 (head 8001) and open certificate 9000 (head 9500).
    const Json leave{{"leaveApplyHId", 3000}, {"leaveApplyBId", 5000}, {"applyEmpNo", "A0001"}, {"leaveReason", "改了"}};
    // The leave bodies name A0001 as applicant while the token is A0002's, so the refusal has to
    // come from the token. Leave 3000 is used again after its delete, which relies on that delete
    // having been refused.
    const struct {
        const char* path;
        Json body;
    } routes[] = {
        {"hr/LeaveApply_updateLeave.action", {{"leaveApplyB", leave}}},
        {"hr/LeaveApply_updateLeaveHState.action", {{"leaveApplyHId", 3000}, {"state", "0"}}},
        {"hr/LeaveApply_isChecked.action", {{"leaveApplyB", leave}}},
        {"hr/LeaveApply_deleteLeave.action", {{"leaveApplyHId", 3000}}},
        {"hr/CardExceptApply_insertCardExcept.action",
         {{"cardExcept", {{"cardExceptApplyBId", 7000}, {"exceptionDate", "2016-11-25T00:00:00"}, {"exceptionTypeNo", "U"}}},
          {"deptNo", "D100"}}},
        {"hr/CardExceptApply_updateCardExcept.action",
         {{"cardExceptApplyB", {{"cardExceptApplyHId", 8001}, {"cardExceptApplyBId", 7001}, {"exceptionReason", "改了"}}}}},
        {"hr/CardExceptApply_deleteCardExceptById.action", {{"cardExceptApplyBId", 7001}}},
        {"hr/certificateApply_updateCertificateApply.action",
         {{"cerB", {{"certificateApplyBId", 9000}, {"certificateApplyHId", 9500}, {"certificateReason", "改了"}}}}},
        {"hr/certificateApply_updateCertificateApplyHState.action", {{"certificateApplyHId", 9500}, {"status", "2"}}},
        {"hr/certificateApply_deleteCertificateApplyByBId.action", {{"certificateApplyBId", 9000}}},
        {"workflow/workFlow_startProcessByFormNo.action",
         {{"formNo", "HRM003-VLHB"}, {"userOrderId", 3000}, {"vars", Json::object()},
          {"modeles", Json::array({{{"modelType", "TaskModel"}, {"signActores", Json::array({{{"actorEmpName", "張"}}})}}})}}},
    };
    // Must be taken before the first request, or a change could already be in it.
    const Json before = ownLists();
    for (const auto& route : routes) {
        // A wrong status doesn't stop the loop, so one run reports each failing route by path.
        Answer a = call(route.path, other, route.body);
        EXPECT_EQ(a.status, 551) << route.path << " " << a.body;
    }
    EXPECT_EQ(ownLists(), before);
}

}  // namespace
