/*
 * Sends ballots to the running sandbox and reads the outcome back through its report and list
 * routes. The first test notes an item's count, posts ballots that must be refused, checks the
 * count again and only then has one accepted, so the order of its steps matters. The others cover
 * paging, callers without a session, and the picture and article files. Item numbers and totals
 * come from the shipped vote papers, so changing that data can fail these tests.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackSandboxTest.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The sandbox with the vote papers as shipped.
struct VoteRoutesTest : test::LoopbackSandboxTest {

    // The answer, with its status under "$status".
    Json post(const std::string& path, const std::string& token, const Json& body) {
        // The WhenNoLogin routes are reached under "au/" as well, so a caller without a session
        // differs only in passing an empty token.
        return postWithStatus("au/" + path, token, body);
    }
    // Marks each listed item as chosen and keeps repeats: {2041, 2041} becomes two answers for one
    // item, which the first test relies on.
    static Json ballot(const std::string& paperNo, std::vector<long long> items) {
        Json answers = Json::array();
        for (long long id : items) answers.push_back({{"paperBodyId", id}, {"ansA", "Y"}});
        return {{"paperNo", paperNo}, {"ansEmpInfos", Json::array()}, {"paperAnsBodies", answers}};
    }
    // Returns -1 when the report has no row for the item, so a missing item cannot be mistaken for
    // one with zero votes.
    long long votesOf(const std::string& token, const std::string& paperNo, long long item) {
        Json report = post("vote_queryReport.action", token, {{"paperNo", paperNo}});
        for (Json& row : report["paperAnsReports"])
            if (row["paperBodyId"] == item) return row["ansACount"].get<long long>();
        return -1;
    }
    static std::vector<std::string> numbers(Json page) {
        std::vector<std::string> out;
        for (Json& head : page["paperHeads"]) out.push_back(head["paperNo"]);
        return out;
    }
};

TEST_F(VoteRoutesTest, AVoteCountsOnceForTheSessionsEmployeeWithinTheLimitAndPeriod) {
    const std::string a = sandbox->issueSession("A0001"), b = sandbox->issueSession("A0002");
    const long long before = votesOf(a, "V204", 2041);

    struct Refused { std::string token; Json body; int status; std::string message; };
    for (const Refused& r : {Refused{"", ballot("V204", {2041}), 550, ""},
                             Refused{a, ballot("V204", {2041, 2042, 2043}), 551, "最多只能投2票！"},
                             Refused{a, ballot("V204", {2011}), 551, "投票項目不存在！"},
                             Refused{a, ballot("V204", {}), 551, "請選擇投票項目！"},
                             Refused{a, ballot("V206", {2061}), 551, "投票未在進行中！"},
                             Refused{a, ballot("V207", {2071}), 551, "投票未在進行中！"},
                             Refused{a, ballot("V999", {1}), 551, "投票不存在！"},
                             // No more answers than the paper has items, each chosen or not.
                             Refused{a, ballot("V204", {2041, 2041, 2041, 2041, 2041}), 551, "投票項目有誤！"},
                             Refused{a, {{"paperNo", "V204"}, {"paperAnsBodies", {{{"paperBodyId", 2041}, {"ansA", "X"}}}}},
                                     551, "投票項目有誤！"}}) {
        Json answer = post("vote_saveAnswersByUserNo.action", r.token, r.body);
        EXPECT_EQ(answer["$status"], r.status) << r.body.dump();
        // The case without a session expects no particular message, so its empty text means that
        // only the status is compared.
        if (!r.message.empty()) EXPECT_EQ(answer["errormessage"], r.message);
    }
    // A refused ballot counts for nothing, not even in part: {2041, 2042, 2043} breaks the limit
    // of two and must leave 2041 as it was.
    EXPECT_EQ(votesOf(a, "V204", 2041), before);

    // A body naming another employee still votes for the session's one, and only once.
    Json body = ballot("V204", {2041, 2041});
    body["userNo"] = "A0002";
    EXPECT_EQ(post("vote_saveAnswersByUserNo.action", a, body)["$status"], 200);
    // The ballot named 2041 twice, yet the count rises by one, not two.
    EXPECT_EQ(votesOf(a, "V204", 2041), before + 1);
    // One accepted ballot closes the paper to that employee, even for an item not chosen before.
    EXPECT_EQ(post("vote_saveAnswersByUserNo.action", a, ballot("V204", {2043}))["errormessage"], "您已參與過此投票！");
    // A0002 can still vote, which shows that the userNo in the other body did not use up this
    // employee's ballot.
    EXPECT_EQ(post("vote_saveAnswersByUserNo.action", b, ballot("V204", {2043}))["$status"], 200);

    auto joined = numbers(post("vote_queryPaperJoinedWhenLogin.action", a, {{"page", 1}, {"pageSize", 100}}));
    EXPECT_NE(std::find(joined.begin(), joined.end(), "V204"), joined.end());
    auto open = numbers(post("vote_queryPaperNoJoinWhenLogin.action", a, {{"userNo", "A0002"}, {"page", 1}, {"pageSize", 100}}));
    EXPECT_EQ(std::find(open.begin(), open.end(), "V204"), open.end());
}

TEST_F(VoteRoutesTest, ListsPageByTenAndAnswerADeviceWithoutASession) {
    const std::string a = sandbox->issueSession("A0001");
    for (const char* path : {"vote_queryPaperNoJoinWhenLogin.action", "vote_queryPaperJoinedWhenLogin.action"}) {
        Json first = post(path, a, {{"page", 1}, {"pageSize", 10}});
        Json second = post(path, a, {{"page", 2}, {"pageSize", 10}});
        EXPECT_EQ(first["paperHeads"].size(), 10u) << path;
        EXPECT_GT(first["total"].get<long long>(), 10) << path;
        // Two pages of ten must hold the whole list, so this passes only while each list has 11 to
        // 20 papers.
        EXPECT_EQ(first["paperHeads"].size() + second["paperHeads"].size(), first["total"].get<std::size_t>());
    }
    EXPECT_EQ(post("vote_queryPaperNoJoinWhenLogin.action", "", {{"page", 1}})["$status"], 550);
    Json device = post("vote_queryPaperNoJoinWhenNoLogin.action", "", {{"terminalNo", "T-1"}, {"page", 1}, {"pageSize", 10}});
    EXPECT_EQ(device["$status"], 200);
    EXPECT_EQ(device["total"], 26);  // a device has joined nothing
    EXPECT_EQ(post("vote_queryPaperJoinedWhenNoLogin.action", "", {{"terminalNo", "T-1"}, {"page", 1}})["total"], 0);
}

TEST_F(VoteRoutesTest, PicturesThumbnailsAndArticlesLieInThePaperFolder) {
    for (const char* path : {"/vlhb/resources/download/qss/items/2016/06/dish-beef.png",
                             "/vlhb/resources/download/qss/items/2016/06/m/dish-beef.png"}) {
        auto res = client->Get(path);
        ASSERT_TRUE(test::answered(res)) << path;
        EXPECT_EQ(res->status, 200) << path;
        // A PNG file starts with one non-text byte followed by these three letters, hence the
        // offset of 1.
        EXPECT_EQ(res->body.substr(1, 3), "PNG") << path;
    }
    auto article = client->Get("/vlhb/resources/download/qss/articles/canteen-plan.html");
    ASSERT_TRUE(test::answered(article));
    // The article is JSON whose "body" is HTML, and its pictures are linked by a relative path.
    EXPECT_NE(parseJson(article->body).value_or(Json::object())["body"].get<std::string>().find("<img src=\"articles/img/"),
              std::string::npos);
    auto outside = client->Get("/vlhb/resources/download/qss/../votes.json");
    ASSERT_TRUE(test::answered(outside));
    EXPECT_NE(outside->status, 200);
}

}  // namespace
