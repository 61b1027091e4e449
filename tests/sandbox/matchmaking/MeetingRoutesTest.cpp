/*
 * Runs the member-matching routes of a sandbox server over real HTTP and checks the statuses and
 * JSON they answer. Each test gets its own fixture, so a newly started Sandbox, takes tokens from
 * issueSession and sends them through post; member reads one profile as the token's holder sees
 * it. Most tests write through one route and read the effect back through another, so the order of
 * calls within a test matters. Status 200 means accepted, 551 refused by a rule, and 550 is
 * expected where no token was sent.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <set>

#include "sandbox/Sandbox.h"
#include "tests/support/TempHome.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The sandbox with the members as shipped: A0005 (a man, id 111), A0006 (a woman, id
// 101), B1001 (a private woman, id 103), B1003 (granted to A0005, id 105), B2001 (a
// man, id 112).
struct MeetingRoutesTest : ::testing::Test {
    // Declared first so that it is constructed before the sandbox and destroyed after it: members
    // are destroyed in reverse order, client, sandbox, home.
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;

    // The client is made after start() and takes the port the sandbox then reports. The check is
    // an EXPECT because gtest's fatal ASSERT macros cannot be used in a constructor, so a failed
    // start is recorded and the test goes on.
    MeetingRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
    }
    // Returns the answer's JSON with the HTTP status added under "$status", so one value carries
    // both. An empty token leaves the header out, which is how a test asks without a login. A body
    // that does not parse becomes an empty object, keeping the status checkable; without an answer
    // the result is null.
    Json post(const std::string& path, const std::string& token, const Json& body = Json::object()) {
        httplib::Headers headers{{"x-requested-with", "XMLHttpRequest"}};
        if (!token.empty()) headers.emplace("token", token);
        auto res = client->Post(("/vlhb/hr/" + path).c_str(), headers, body.dump(), "application/json");
        if (!test::answeredElseFail(res, "POST /vlhb/hr/" + path)) return nullptr;
        Json answer = parseJson(res->body).value_or(Json::object());
        answer["$status"] = res->status;
        return answer;
    }
    // A key missing from the answer reads as null here, so a profile the server leaves out comes
    // back as null rather than as an error.
    Json member(const std::string& token, const std::string& empNo) {
        return post("dating_queryMemberByEmpNo.action", token, {{"empNo", empNo}})["datingMember"];
    }
};

TEST_F(MeetingRoutesTest, PrivateDataGoOnlyToWhomTheyArePublicGrantedOrOwn) {
    const std::string a = sandbox->issueSession("A0005");
    struct Case { const char* empNo; bool shown; };
    // One row for each reason to show or hide, as A0005 sees them: private, public, granted, his
    // own. The four fields must appear or be absent together.
    for (const Case& c : {Case{"B1001", false}, Case{"B1002", true}, Case{"B1003", true}, Case{"A0005", true}}) {
        Json m = member(a, c.empNo);
        for (const char* key : {"weChatNo", "qqNo", "mobilePhone", "incomeRangeName"})
            EXPECT_EQ(m.contains(key), c.shown) << c.empNo << " " << key;
    }
    EXPECT_EQ(member(a, "B1003")["datAuthority"]["status"], "Y");
    EXPECT_EQ(post("dating_queryMemberByEmpNo.action", "", {{"empNo", "B1001"}})["$status"], 550);
    // An employee without a profile gets no "datingMember" key, even when asking about himself;
    // contains would still be true for a null value.
    EXPECT_FALSE(post("dating_queryMemberByEmpNo.action", sandbox->issueSession("A0003"), {{"empNo", "A0003"}})
                     .contains("datingMember"));
}

TEST_F(MeetingRoutesTest, ALikeIsTakenOncePerPairNeverOfOneselfOrTheSameSex) {
    const std::string a = sandbox->issueSession("A0005"), c = sandbox->issueSession("A0003");
    // A0006 already likes A0005 in the shipped data. That is the other direction, so it does not
    // use up his own like of her in the first row below.
    EXPECT_EQ(member(a, "A0006")["isLikeMe"], "Y");
    struct Case { std::string token; long long id; int status; };
    // The order counts: the first row stores the like that the second repeats. Then come A0005
    // himself, another man, and a sender without a profile.
    for (const Case& k : {Case{a, 101, 200}, Case{a, 101, 551}, Case{a, 111, 551}, Case{a, 112, 551},
                          Case{c, 101, 551}})
        EXPECT_EQ(post("dating_insertInterestInfo.action", k.token, {{"datingMemberId", k.id}})["$status"], k.status)
            << k.id;
    EXPECT_EQ(member(a, "A0006")["isLike"], "Y");
}

TEST_F(MeetingRoutesTest, TenZansADayPerViewerAndMember) {
    const std::string a = sandbox->issueSession("A0005"), b = sandbox->issueSession("A0006");
    const long long before = member(a, "B1001")["likeNum"].get<long long>();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(post("dating_updateLikeNum.action", a, {{"datingMemberId", 103}})["$status"], 200);
    EXPECT_EQ(post("dating_updateLikeNum.action", a, {{"datingMemberId", 103}})["$status"], 551);
    // The limit is counted by viewer, so A0006 can still give B1001 a zan after A0005 has used up
    // his ten.
    EXPECT_EQ(post("dating_updateLikeNum.action", b, {{"datingMemberId", 103}})["$status"], 200);
    // This one goes to A0005 himself, who has had none from himself in this test, so it is not the
    // limit that refuses it.
    EXPECT_EQ(post("dating_updateLikeNum.action", a, {{"datingMemberId", 111}})["$status"], 551);
    // Ten from A0005 and one from A0006 make 11; his refused eleventh adds nothing.
    EXPECT_EQ(member(a, "B1001")["likeNum"].get<long long>(), before + 11);
}

TEST_F(MeetingRoutesTest, OnePrivateDataRequestPerPair) {
    const std::string a = sandbox->issueSession("A0005");
    EXPECT_EQ(post("dating_secretInfoApply.action", a, {{"datingMemberId", 103}})["$status"], 200);
    // W is a request that waits for its answer. A second one is refused meanwhile, and so is one
    // to 105, whose data A0005 has already been granted.
    EXPECT_EQ(member(a, "B1001")["datAuthority"]["status"], "W");
    EXPECT_EQ(post("dating_secretInfoApply.action", a, {{"datingMemberId", 103}})["$status"], 551);
    EXPECT_EQ(post("dating_secretInfoApply.action", a, {{"datingMemberId", 105}})["$status"], 551);
}

TEST_F(MeetingRoutesTest, TheRankingsAndBatchesLeaveTheViewerOut) {
    const std::string a = sandbox->issueSession("A0005");
    Json top = post("dating_queryTop5.action", a);
    EXPECT_EQ(top["datMemberGirlList"].size(), 5u);
    for (Json& m : top["datMemberGirlList"]) EXPECT_EQ(m["sex"], "0");
    for (Json& m : top["datMemberBoyList"]) EXPECT_EQ(m["sex"], "1");
    Json batch = post("dating_queryMembers.action", a);
    // Without entries the loop would check nothing, and the comparison of first members below
    // would have no element to read.
    ASSERT_FALSE(batch["datMemberList"].empty());
    for (Json& m : batch["datMemberList"]) EXPECT_NE(m["empNo"], "A0005");
    // The same request sent again must begin with another member, so batches move on from call to
    // call for one viewer.
    EXPECT_NE(post("dating_queryMembers.action", a)["datMemberList"][0]["empNo"], batch["datMemberList"][0]["empNo"]);
}

}  // namespace

// A0005's requests as shipped: 25 hand-holding requests received (one from C0001, who
// has no profile), 4 sent, private-data requests both ways.
TEST_F(MeetingRoutesTest, RequestListsHoldTheTokensEmployeesRequestsWhateverTheBodyNames) {
    const std::string a = sandbox->issueSession("A0005");
    // The body names A0006 and her id, yet the rows must be those of the token's employee. In
    // pages of 10, page 3 of 25 holds the last 25 - 20 = 5 rows, while each row's totalCount stays
    // 25.
    Json received = post("dating_queryMatchList.action", a,
                         {{"datingMemberId", 101}, {"empNo", "A0006"}, {"page", 3}, {"pageSize", 10}, {"type", "1"}});
    ASSERT_EQ(received["datFollowerList"].size(), 5u);
    for (Json& row : received["datFollowerList"]) {
        EXPECT_EQ(row["empNo"], "A0005");
        EXPECT_EQ(row["totalCount"], 25);
    }
    // Type "2" lists the requests sent, so the employee is now each row's applyEmpNo; in type "1",
    // the received ones, he was its empNo.
    Json sent = post("dating_queryMatchList.action", a, {{"page", 1}, {"pageSize", 10}, {"type", "2"}});
    std::set<std::string> states;
    for (Json& row : sent["datFollowerList"]) {
        EXPECT_EQ(row["applyEmpNo"], "A0005");
        states.insert(row["status"].get<std::string>());
    }
    EXPECT_EQ(states, (std::set<std::string>{"W", "Y", "N", "X"}));
    Json secrets = post("dating_querySecretApplyList.action", a, {{"page", 1}, {"pageSize", 10}, {"type", "1"}});
    ASSERT_FALSE(secrets["datAuthorityList"].empty());
    EXPECT_TRUE(secrets["datAuthorityList"][0].contains("datingAuthorityId"));
    EXPECT_EQ(post("dating_queryMatchList.action", "", {{"type", "1"}})["$status"], 550);
}

TEST_F(MeetingRoutesTest, ARequestIsAnsweredOnlyByItsRequestedMemberOnceWhileItWaits) {
    const std::string a = sandbox->issueSession("A0005"), b = sandbox->issueSession("A0006");
    // A0005 asks A0006; only A0006 answers, once, and only with Y or N.
    ASSERT_EQ(post("dating_insertMatchRec.action", a, {{"datingMemberId", 101}})["$status"], 200);
    // The request just made must come first in A0006's received list; the ASSERT below stops the
    // test otherwise, since the answers use this row's id.
    Json waiting = post("dating_queryMatchList.action", b, {{"page", 1}, {"type", "1"}})["datFollowerList"][0];
    ASSERT_EQ(waiting["applyEmpNo"], "A0005");
    const long long id = waiting["datingFollowerId"].get<long long>();
    struct Case { std::string token; const char* state; int status; };
    // The order counts: the sender's own answer and an unknown state must leave the request
    // waiting, so that A0006's Y still succeeds; her later N then finds it answered.
    for (const Case& c : {Case{a, "Y", 551}, Case{b, "maybe", 551}, Case{b, "Y", 200}, Case{b, "N", 551}})
        EXPECT_EQ(post("dating_updateMatchApplyState.action", c.token,
                       {{"applyId", id}, {"state", c.state}, {"empNo", "A0005"}, {"empName", "someone"}})["$status"],
                  c.status)
            << c.state;
    EXPECT_EQ(member(a, "A0006")["datFollower"]["status"], "Y");
    // A private-data request from A0005 to B1004 waits; B1004 has no session here, A0005 cannot answer it.
    Json mine = post("dating_querySecretApplyList.action", a, {{"page", 1}, {"type", "2"}})["datAuthorityList"];
    for (Json& row : mine)
        EXPECT_EQ(post("dating_updateSecretApplyState.action", a, {{"applyId", row["datingAuthorityId"]}, {"state", "Y"}})["$status"],
                  551);
}

TEST_F(MeetingRoutesTest, HandHoldingIsAskedOfTheOtherSexOnceAtATimeAndEndsOnlyInAnAcceptedPair) {
    const std::string a = sandbox->issueSession("A0005"), b = sandbox->issueSession("A0006"),
                      c = sandbox->issueSession("A0003");
    struct Case { const char* name; std::string token; long long id; int status; };
    // The rows share one server and run in order: the first creates the waiting request that the
    // next two run into, from either side.
    const Case cases[] = {
        {"to A0006", a, 101, 200},
        {"again while it waits", a, 101, 551},
        {"back while it waits", b, 111, 551},
        {"to oneself", a, 111, 551},
        {"to the same sex", a, 112, 551},
        {"without a profile", c, 101, 551},
        {"to nobody", a, 999, 551},
    };
    for (const Case& k : cases)
        EXPECT_EQ(post("dating_insertMatchRec.action", k.token, {{"datingMemberId", k.id}})["$status"], k.status) << k.name;
    // Not a pair yet: no break-up.
    EXPECT_EQ(post("dating_partCompany.action", a, {{"empNo", "A0006"}})["$status"], 551);
    // A0006 finds the request under datMyFollower in her view of A0005; he sees the same one under
    // datFollower in his view of her.
    const long long id = member(b, "A0005")["datMyFollower"]["datingFollowerId"].get<long long>();
    ASSERT_EQ(post("dating_updateMatchApplyState.action", b, {{"applyId", id}, {"state", "Y"}})["$status"], 200);
    // The asked member may end the pair too. Its state becomes X, after which a second break-up is
    // refused.
    EXPECT_EQ(post("dating_partCompany.action", b, {{"empNo", "A0005"}})["$status"], 200);
    EXPECT_EQ(member(a, "A0006")["datFollower"]["status"], "X");
    EXPECT_EQ(post("dating_partCompany.action", a, {{"empNo", "A0006"}})["$status"], 551);
}

TEST_F(MeetingRoutesTest, MutualLikesArePairsLikedBothWays) {
    const std::string a = sandbox->issueSession("A0005");
    // 23 pairs in pages of 10 leave 23 - 20 = 3 rows on page 3. A0005's like of A0006 below
    // completes one more pair, making 24.
    Json page3 = post("dating_queryInterestList.action", a, {{"page", 3}, {"pageSize", 10}})["datInterestList"];
    ASSERT_EQ(page3.size(), 3u);
    EXPECT_EQ(page3[0]["totalCount"], 23);
    EXPECT_EQ(page3[0]["interestEmpNo"], "A0005");
    // A0006 likes A0005 but is not liked back until A0005 likes her.
    ASSERT_EQ(post("dating_insertInterestInfo.action", a, {{"datingMemberId", 101}})["$status"], 200);
    EXPECT_EQ(post("dating_queryInterestList.action", a, {{"page", 1}})["datInterestList"][0]["totalCount"], 24);
}

// HR's book says A0001 is married: every write of the module is refused to A0001 by
// the server, whatever the app let through, while unmarried A0005 writes the same; a
// zan, like a like, is a member's.
TEST_F(MeetingRoutesTest, AMarriedEmployeesWritesAreRefusedAndAZanNeedsAProfile) {
    const std::string married = sandbox->issueSession("A0001"), single = sandbox->issueSession("A0005"),
                      noProfile = sandbox->issueSession("A0003");
    struct Case { const char* path; Json body; };
    const Json profile{{"height", 175}, {"bloodType", "O"}, {"isPersonalPublic", "Y"}, {"imgGroupNo", "1"}};
    const Case writes[] = {
        {"dating_updateDatingMember.action", {{"datingMember", profile}}},
        {"dating_insertMatchRec.action", {{"datingMemberId", 101}}},
        {"dating_insertInterestInfo.action", {{"datingMemberId", 101}}},
        {"dating_updateLikeNum.action", {{"datingMemberId", 101}}},
        {"dating_secretInfoApply.action", {{"datingMemberId", 101}}},
        {"dating_updateMatchApplyState.action", {{"applyId", 1}, {"state", "Y"}}},
        {"dating_updateSecretApplyState.action", {{"applyId", 1}, {"state", "Y"}}},
        {"dating_partCompany.action", {{"empNo", "A0006"}}},
    };
    // Read before the refused writes, so that the comparison near the end shows that neither
    // A0001's zan nor the one without a profile was counted.
    const long long likes = member(single, "A0006")["likeNum"].get<long long>();
    for (const Case& c : writes) {
        Json refused = post(c.path, married, c.body);
        EXPECT_EQ(refused["$status"], 551) << c.path;
        // Other rules answer 551 as well, for instance for an applyId that cannot be answered;
        // only the message shows that the marriage rule refused.
        EXPECT_EQ(refused["errormessage"], "已婚人員勿入！") << c.path;
    }
    // The refused writes must leave nothing behind: no profile of A0001, and no request from A0001
    // in A0006's list.
    EXPECT_TRUE(member(single, "A0001").is_null());
    Json asked = post("dating_queryMatchList.action", sandbox->issueSession("A0006"), {{"page", 1}, {"type", "1"}});
    for (const Json& row : asked["datFollowerList"]) EXPECT_NE(jsonText(row, "applyEmpNo"), "A0001");
    Json zan = post("dating_updateLikeNum.action", noProfile, {{"datingMemberId", 101}});
    EXPECT_EQ(zan["$status"], 551);
    EXPECT_EQ(zan["errormessage"], "請先維護個人信息！");
    EXPECT_EQ(member(single, "A0006")["likeNum"].get<long long>(), likes);
    // The same bodies succeed for A0005, so it was the sender and not the data that was refused
    // above.
    EXPECT_EQ(post("dating_insertMatchRec.action", single, {{"datingMemberId", 101}})["$status"], 200);
    EXPECT_EQ(post("dating_updateLikeNum.action", single, {{"datingMemberId", 101}})["$status"], 200);
}
