/*
 * Runs the list and delete routes for applications against a small seed of its own instead of the
 * shipped data. Each test starts with a fresh sandbox over a temporary data directory and a
 * session for each of two employees, so a deletion in one test can't change the counts another
 * relies on. Requests are built by hand and dispatched straight to the sandbox, and answers are
 * checked by status or parsed body.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "sandbox/Sandbox.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

class ApplicationRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = home / "data";
        std::filesystem::create_directories(data);
        Json leaves = Json::array();
        for (int id = 1; id <= 12; ++id) leaves.push_back(Json{{"leaveApplyHId", id}, {"leaveApplyStatus", "0"}});
        Json card = Json::parse(R"({"cardExceptApplyBId": 70, "empNo": "A0001", "cardExceptApplyNo": "CE1",
                                    "cardExceptApplyStatus": "0", "creater": "A0001"})");
        Json seed = {{"A0001", {{"leaves", leaves}, {"cardExcepts", Json::array({card})}}},
                     {"A0002", {{"certificates", Json::parse(R"([{"certificateApplyBId": 90, "certificateApplyStatus": "0"}])")}}}};
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the sandbox is given the directory.
        std::ofstream(data / "applications.json") << seed.dump();
        sandbox = std::make_unique<Sandbox>(data);
        mine = sandbox->issueSession("A0001");
        other = sandbox->issueSession("A0002");
    }
    Answer call(const std::string& method, const std::string& path, const std::string& token, Json body = nullptr) {
        Request r;
        r.method = method;
        r.path = "vlhb/hr/" + path;
        r.headers.emplace("token", token);
        if (method == "GET") {
            // A GET carries the body's members as text query parameters, so the page number
            // arrives as "2" and not 2; a null body adds none.
            for (auto it = body.begin(); it != body.end(); ++it) r.params.emplace(it.key(), jsonAsText(it.value()));
        } else if (!body.is_null()) {
            r.body = body.dump();
        }
        return sandbox->dispatch(r);
    }
    Json json(const Answer& a) { return parseJson(a.body).value_or(Json()); }

    test::TempHome home;
    std::filesystem::path data;
    std::unique_ptr<Sandbox> sandbox;
    std::string mine, other;
};

TEST_F(ApplicationRoutesTest, PagesCarryTheTotalTheWayEachListReadsIt) {
    // Twelve leaves at ten a page leave ids 11 and 12 for page 2. Each leave row carries the
    // total, while the card list below has it once, beside the rows.
    Json page2 = json(call("POST", "LeaveApply_queryLeavesByPage.action", mine, Json{{"page", 2}, {"pageSize", 10}}));
    ASSERT_EQ(page2["leaveApplyBList"].size(), 2u);
    EXPECT_EQ(page2["leaveApplyBList"][0], (Json{{"leaveApplyHId", 11}, {"leaveApplyStatus", "0"}, {"totalCount", 12}}));

    Json cards = json(call("GET", "CardExceptApply_queryCardExcepts.action", mine, Json{{"page", "1"}, {"pageSize", "10"}}));
    EXPECT_EQ(cards["total"], 1);
    EXPECT_EQ(cards["cardException"].size(), 1u);

    // The seed gives A0001 no certificates at all, and the list must still be an empty array, not
    // null.
    Json none = json(call("POST", "certificateApply_queryCertificateApply.action", mine, Json{{"page", 1}, {"pageSize", 10}}));
    EXPECT_EQ(none["cerBs"], Json::array());
    EXPECT_EQ(call("POST", "LeaveApply_queryLeavesByPage.action", "", Json{{"page", 1}}).status, 550);
}

TEST_F(ApplicationRoutesTest, AnEmployeeDeletesOnlyHisOwnApplicationsAndDeletionsLast) {
    EXPECT_EQ(call("POST", "certificateApply_deleteCertificateApplyByBId.action", mine, Json{{"certificateApplyBId", 90}}).status,
              551);
    // The refused deletion must also have left A0002's certificate in place.
    EXPECT_EQ(json(call("POST", "certificateApply_queryCertificateApply.action", other, Json{{"page", 1}}))["cerBs"].size(), 1u);

    EXPECT_EQ(call("POST", "LeaveApply_deleteLeave.action", mine, Json{{"leaveApplyHId", 11}}).status, 200);
    EXPECT_EQ(call("POST", "LeaveApply_deleteLeave.action", mine, Json{{"leaveApplyHId", 11}}).status, 551);
    // With 11 gone, eleven rows remain: ten fill page 1 and id 12 stands alone on page 2.
    Json page2 = json(call("POST", "LeaveApply_queryLeavesByPage.action", mine, Json{{"page", 2}, {"pageSize", 10}}));
    ASSERT_EQ(page2["leaveApplyBList"].size(), 1u);
    EXPECT_EQ(page2["leaveApplyBList"][0]["leaveApplyHId"], 12);
    EXPECT_EQ(page2["leaveApplyBList"][0]["totalCount"], 11);

    EXPECT_EQ(call("POST", "CardExceptApply_deleteCardExceptById.action", mine, Json{{"cardExceptApplyBId", 70}}).status, 200);
}

}  // namespace
