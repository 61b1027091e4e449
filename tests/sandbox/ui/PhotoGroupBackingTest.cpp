/*
 * Proves that one photo group backs at most one of an employee's records, whether the two are of
 * one kind or of different kinds, and whether the holder is open, rejected or closed. The first
 * two tests post form bodies over HTTP to a sandbox started for the test and judge the status and
 * error text that come back; the first does so step by step from a table, the second from several
 * threads at once. The third reads the seeded records in process instead and looks for a group
 * named twice. Saves change the sandbox's state, so the table gets a new server for each row.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {
// Nested, so that its names meet no other test's of this folder in one unity batch.
namespace backing {

// Expected when the group is the caller's own but a record already names it.
constexpr const char* kBacksAnother = "該附件已用於其他申請！";
// Expected when the group belongs to another employee, or no longer exists because the record
// holding it was deleted.
constexpr const char* kNotYours = "附件不存在或不是您的附件！";
// Paths are relative to /vlhb/, which Server::save puts in front.
constexpr const char* kSaveDataChange = "hr/personalApply_savePersonalApplys.action";
constexpr const char* kSaveComplaint = "party/partyComplaintRec_saveComplaint.action";
// Despite the cash gift in its name, this route takes a certificate, sent under "cerB".
constexpr const char* kInsertCertificate = "hr/certificateApply_insertCashgiftApply.action";

// A0001's seeded records and the groups they name: her open data change PI20167001
// (application 60001) names group 1001, her rejected one 60002 names 1501, her closed one
// 60005 names 1504, her rejected card exception CE20160594 names 1510, her open
// certificate application 9008 names 1513, her closed cash gift 61006 names 1523. Every
// save goes over the wire.
struct Server {
    // Members are initialised in this order and destroyed in reverse: the home is there before the
    // sandbox and outlives it, and the start and the sessions need the sandbox made. A failed
    // start does not stop construction, so a test that posts must check `started` first.
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
    bool started = sandbox->start();
    std::string a0001 = sandbox->issueSession("A0001"), a0002 = sandbox->issueSession("A0002");

    // The defaults stand for a request that got no answer: status 0 matches neither the 200 of a
    // save nor the 551 of a refusal.
    struct Reply {
        int status = 0;
        std::string error;
    };
    // Posts `body` as the employee whose session `token` is, and keeps only the status and the
    // error text. Each call has its own client, so the racing threads share no connection.
    Reply save(const std::string& path, const Json& body, const std::string& token) const {
        httplib::Client client("127.0.0.1", sandbox->port());
        client.set_read_timeout(60, 0);
        auto r = client.Post(("/vlhb/" + path).c_str(), httplib::Headers{{"token", token}}, body.dump(),
                             "application/json");
        // Must come before `r` is dereferenced, since a failed request leaves no response to read.
        if (!test::answeredElseFail(r, "POST /vlhb/" + path)) return {};
        return {r->status, jsonText(parseJson(r->body).value_or(Json::object()), "errormessage")};
    }
};

// A data change of her address as she edits it (60001 by default, with its own group).
Json ownDataChange(long long id = 60001, const std::string& group = "1001") {
    // The id makes this an edit of a stored application. Passing 60002 with "1001" gives the
    // rejected application a group that 60001 already names.
    return Json{{"personApplyB",
                 {{"personalInfoApplyBId", id},
                  {"applyType", "A"},
                  {"affixGroupNo", group},
                  {"changeFields", Json::array({{{"changedFieldNo", "ID_CARD_ADDRESS"},
                                                 {"currentValue", "廣東省深圳市龍華區民治街道200號"}},
                                                {{"changedFieldNo", "NATION"}, {"currentValue", "03"}}})}}}};
}
// Carries no personalInfoApplyBId, so it asks for a new application and cannot count as the
// group's present holder.
Json newDataChange(const std::string& group) {
    return Json{{"personApplyB", {{"applyType", "B"}, {"affixGroupNo", group},
                                  {"changeFields", Json::array({{{"changedFieldNo", "QQ_NO"}, {"currentValue", "12345"}}})}}}};
}
Json complaint(const std::string& group) {
    return Json{{"complain",
                 {{"complainType", "A"}, {"isRealName", "Y"}, {"targetType", "B"}, {"targetScope", "宿舍"},
                  {"target", "三號樓"}, {"complainContent", "熱水不熱"}, {"affixGroupNo", group}}}};
}
// Certificates name their group in affixNo, where data changes and complaints use affixGroupNo.
Json certificate(const std::string& group) {
    return Json{{"cerB", {{"certificateType", "1"}, {"certificateReason", "辦理簽證"}, {"affixNo", group}}}};
}

// Each row in a fresh server: the saves before it, then the one it checks.
TEST(PhotoGroupBackingTest, AGroupBacksOneRecordOfAnyKindLiveOrClosed) {
    struct Step {
        const char* path;
        Json body;
    };
    struct Case {
        const char* what;
        // Saves that must succeed for the row to mean anything; one that fails ends the whole
        // test, later rows included.
        std::vector<Step> before;
        Step checked;
        const char* refusal;  // none: saved
    };
    // A closed record still holds its group, as the rows for 1504 and 1523 show. Deleting the
    // record does not free the group for reuse either: 1001 goes with 60001, so the next save
    // hears kNotYours rather than kBacksAnother. An insert that carries the holder's own id, 9008
    // with 1513, is still refused, while a true edit of 60001 keeping 1001 is saved.
    const Case cases[] = {
        {"a new data change on the group of PI20167001", {}, {kSaveDataChange, newDataChange("1001")}, kBacksAnother},
        {"a complaint on the group of card exception CE20160594", {}, {kSaveComplaint, complaint("1510")},
         kBacksAnother},
        {"a certificate on the group of PI20167001", {}, {kInsertCertificate, certificate("1001")}, kBacksAnother},
        {"a data change on the group of certificate 9008", {}, {kSaveDataChange, newDataChange("1513")},
         kBacksAnother},
        {"a new certificate carrying the id of the one holding the group", {},
         {kInsertCertificate, Json{{"cerB", {{"certificateApplyBId", 9008}, {"certificateType", "1"}, {"affixNo", "1513"}}}}},
         kBacksAnother},
        {"PI20167001 saved again with its own group", {}, {kSaveDataChange, ownDataChange()}, nullptr},
        {"the rejected data change 60002 edited to name the group of 60001", {},
         {kSaveDataChange, ownDataChange(60002, "1001")}, kBacksAnother},
        {"certificate 9008 edited to name the group of the rejected certificate 9007", {},
         {"hr/certificateApply_updateCertificateApply.action",
          Json{{"cerB", {{"certificateApplyBId", 9008}, {"certificateType", "1"}, {"certificateReason", "辦理簽證"},
                         {"affixNo", "1518"}}}}},
         kBacksAnother},
        {"a new data change on the group of the closed 60005", {}, {kSaveDataChange, newDataChange("1504")},
         kBacksAnother},
        {"a certificate on the group of the closed 60005", {}, {kInsertCertificate, certificate("1504")},
         kBacksAnother},
        {"a complaint on the group of the closed cash gift 61006", {}, {kSaveComplaint, complaint("1523")},
         kBacksAnother},
        {"PI20167001 deleted, then a new data change on its group, gone with it",
         {{"hr/personalApply_deletePersonalApply.action", Json{{"personalInfoApplyBId", 60001}}}},
         {kSaveDataChange, newDataChange("1001")}, kNotYours},
        {"a second data change on the group the first took", {{kSaveDataChange, newDataChange("FRESH")}},
         {kSaveDataChange, newDataChange("FRESH")}, kBacksAnother},
        {"a complaint on the group a data change took", {{kSaveDataChange, newDataChange("FRESH")}},
         {kSaveComplaint, complaint("FRESH")}, kBacksAnother},
        {"a data change on the group a waiting complaint took", {{kSaveComplaint, complaint("FRESH")}},
         {kSaveDataChange, newDataChange("FRESH")}, kBacksAnother},
        {"a data change on a fresh group of her own", {}, {kSaveDataChange, newDataChange("FRESH")}, nullptr},
        {"a data change on A0002's group", {}, {kSaveDataChange, newDataChange("A0002'S")}, kNotYours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each row, so a group taken or deleted in one row is untouched in the
        // next.
        Server server;
        ASSERT_TRUE(server.started);
        const std::string fresh = test::uploadPicture(*server.sandbox, server.a0001);
        const std::string hers = test::uploadPicture(*server.sandbox, server.a0002);
        ASSERT_FALSE(fresh.empty());
        // The table is built before any server runs, so it cannot know the numbers of uploaded
        // groups and uses the names FRESH and A0002'S instead. This swaps them in the serialised
        // text: "affixGroupNo":"FRESH" becomes the number just uploaded for A0001. Neither name
        // has a character that JSON escapes, so both can be found in the dump. Each search
        // restarts at the beginning, so a group number must never contain the name it replaces.
        auto withGroups = [&](Json body) {
            std::string text = body.dump();
            for (const auto& [name, group] : {std::pair{std::string("FRESH"), fresh}, {std::string("A0002'S"), hers}})
                for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
                    text.replace(at, name.size(), group);
            return parseJson(text).value_or(Json());
        };
        for (const auto& step : c.before) {
            const auto done = server.save(step.path, withGroups(step.body), server.a0001);
            ASSERT_EQ(done.status, 200) << step.path << " " << done.error;
        }
        const auto reply = server.save(c.checked.path, withGroups(c.checked.body), server.a0001);
        if (c.refusal) {
            EXPECT_EQ(reply.status, 551);
            EXPECT_EQ(reply.error, c.refusal);
        } else {
            EXPECT_EQ(reply.status, 200) << reply.error;
        }
    }
}

// Saves racing with one group: one record takes it, every other is refused. A0002 holds
// few records, so no bound of a kind refuses first.
TEST(PhotoGroupBackingTest, SavesRacingWithOneGroupLetOneTakeIt) {
    // All rounds share one server, and each leaves A0002 one more record, ten by the end. Raising
    // kRounds brings her closer to the limits on how many records of a kind she may hold.
    constexpr int kRounds = 10, kRacers = 6;
    Server server;
    ASSERT_TRUE(server.started);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string group = test::uploadPicture(*server.sandbox, server.a0002);
        ASSERT_FALSE(group.empty());
        // Replies that are neither a save nor this refusal count in neither total, so a lost
        // request or another error leaves the sum below 6 and fails the round.
        std::atomic<int> saved{0}, refused{0};
        std::vector<std::thread> racers;
        // The index is captured by copy because the loop goes on changing it; the group and
        // counters are shared by reference.
        for (int i = 0; i < kRacers; ++i)
            racers.emplace_back([&, i] {
                // Half file complaints, half data changes: the group is one, whatever the kind.
                const bool asComplaint = i % 2 == 0;
                // Racers 0, 2 and 4 file complaints and 1, 3 and 5 data changes, so a lock held
                // per kind would let two of them through.
                const auto r = server.save(asComplaint ? kSaveComplaint : kSaveDataChange,
                                           asComplaint ? complaint(group) : newDataChange(group), server.a0002);
                if (r.status == 200) ++saved;
                else if (r.error == kBacksAnother) ++refused;
            });
        // Joining comes before the counters are read, and before the group and counters that the
        // threads refer to go out of scope.
        for (auto& t : racers) t.join();
        EXPECT_EQ(saved.load(), 1);
        EXPECT_EQ(refused.load(), kRacers - 1);
    }
}

// What the server starts with holds to the rule too: no two seeded records of an
// employee name one group, whatever their kinds and states.
TEST(PhotoGroupBackingTest, NoTwoSeededRecordsShareAGroup) {
    Server server;
    const auto& backers = server.sandbox->photoGroupBackers();
    // Together with the count at the end, this keeps the test from passing merely because few or
    // no records were visited.
    ASSERT_GE(backers.kinds().size(), 12u);
    std::size_t seen = 0;
    for (const auto& account : server.sandbox->accounts().all()) {
        // One map for each employee: the rule is checked among one person's records, not across
        // accounts.
        std::map<std::string, std::string> byGroup;
        backers.visitAll(account.userNo, [&](const PhotoGroupBackers::Backer& backer, const std::string& group) {
            ++seen;
            const std::string name = backer.kind + " " + backer.id;
            // emplace leaves an existing entry alone, so on a clash `at` still names the first
            // record and the message can show both.
            auto [at, fresh] = byGroup.emplace(group, name);
            EXPECT_TRUE(fresh) << account.userNo << "'s group " << group << " backs " << at->second << " and " << name;
        });
    }
    EXPECT_GE(seen, 20u);
}

}  // namespace backing
}  // namespace
