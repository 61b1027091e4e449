/*
 * Checks that the parcel routes list, search and look up only the parcels of the employee whose
 * token is sent. The fixture starts a sandbox on a loopback port and talks to it over real HTTP,
 * so the search condition passes through both of its encodings as it would from the app. The
 * unescaping is also tested by itself, without a server. The last test builds its own sandbox
 * under a clock it sets, and calls it directly, to see how seeded parcels are dated early in the
 * day.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <set>

#include "sandbox/Sandbox.h"
#include "sandbox/campus/ParcelRoutes.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The sandbox with the parcels as shipped.
struct ParcelRoutesTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the client goes before its
    // server and the home outlasts both.
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;

    // The port is read after start(), because the client needs the one the running server listens
    // on. GoogleTest's ASSERT macros return from the function and cannot be used in a constructor,
    // hence EXPECT.
    ParcelRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
    }
    // An empty token sends no token header at all, which is how a test asks without a session.
    static httplib::Headers headers(const std::string& token) {
        httplib::Headers out{{"x-requested-with", "XMLHttpRequest"}};
        if (!token.empty()) out.emplace("token", token);
        return out;
    }
    static Json read(const httplib::Result& res) {
        // When no answer came there is no body to read, so the caller gets null after the failure
        // is recorded.
        if (!test::answeredElseFail(res, "a parcel request")) return nullptr;
        Json answer = parseJson(res->body).value_or(Json::object());
        // A body that is not JSON was replaced by an empty object above, so its status can still
        // be stored and checked.
        answer["$status"] = res->status;
        return answer;
    }
    Json post(const std::string& op, const std::string& token, const Json& body) {
        return read(client->Post(("/vlhb/au/employeeSearch_" + op).c_str(), headers(token), body.dump(), "application/json"));
    }
    // The search as the app sends it: the condition escaped, then query-encoded.
    Json search(const std::string& token, const std::string& escapedCondition, int page = 1) {
        // The client encodes the percent signs again: "%u5f35" travels as "%25u5f35", and the
        // server has to undo both layers.
        httplib::Params params{{"page", std::to_string(page)}, {"pageSize", "10"}, {"condition", escapedCondition}};
        return read(client->Get("/vlhb/au/employeeSearch_queryExpressInfo.action", params, headers(token)));
    }
    // Taken by value because indexing a missing key is only defined on a Json that may be changed;
    // a refused answer then gives an empty set.
    static std::set<std::string> receivers(Json answer) {
        std::set<std::string> out;
        for (const Json& row : answer["expressInfos"]) out.insert(row.value("receiverName", ""));
        return out;
    }
};

TEST_F(ParcelRoutesTest, ListSearchAndLookUpServeOnlyTheTokensEmployee) {
    const std::string a = sandbox->issueSession("A0001"), b = sandbox->issueSession("A0002");
    Json firstPage = post("queryExpressInfoForInit.action", a, {{"page", 1}, {"pageSize", 10}});
    ASSERT_EQ(firstPage["expressInfos"].size(), 10u);
    // The total is repeated in the rows themselves. 25 parcels make pages of 10, 10 and 5, which
    // is why page 3 below holds five.
    EXPECT_EQ(firstPage["expressInfos"][0]["totalCount"], 25);
    EXPECT_EQ(receivers(firstPage), std::set<std::string>{"王小明"});
    EXPECT_FALSE(firstPage["expressInfos"][0].contains("receiverEmpNo"));
    EXPECT_EQ(post("queryExpressInfoForInit.action", a, {{"page", 3}, {"pageSize", 10}})["expressInfos"].size(), 5u);
    EXPECT_EQ(receivers(post("queryExpressInfoForInit.action", b, {{"page", 1}, {"pageSize", 10}})),
              std::set<std::string>{"李美麗"});

    // Texts both employees' parcels contain find only the asker's.
    EXPECT_EQ(receivers(search(a, "SF")), std::set<std::string>{"王小明"});
    EXPECT_EQ(receivers(search(b, "SF")), std::set<std::string>{"李美麗"});

    // Another employee's waybill number is not found; one's own is.
    EXPECT_EQ(post("queryExpressDetail.action", b, {{"condition", "SF1234567890"}})["$status"], 551);
    EXPECT_EQ(post("queryExpressDetail.action", a, {{"condition", "SF1234567890"}})["expressInfo"]["receiverName"],
              "王小明");
    // The waybill exists, but without a session the answer is 550 before it matters whose it is.
    EXPECT_EQ(post("queryExpressDetail.action", "", {{"condition", "SF1234567890"}})["$status"], 550);
}

// The receiver is as HR knows the employee: name, department and mobile, whatever an
// older copy of the seed said.
TEST_F(ParcelRoutesTest, TheReceiverIsAsHrKnowsTheEmployee) {
    struct Case {
        const char* userNo;
        const char* waybill;
        const char* name;
        const char* dept;
        const char* tel;
    } cases[] = {{"A0001", "SF1234567890", "王小明", "D100 資訊處", "13812345678"},
                 {"A0002", "SF5550001111", "李美麗", "D100 資訊處", "13312345678"}};
    for (const auto& c : cases) {
        // The default object turns a refused lookup into three failed comparisons instead of an
        // exception.
        const Json parcel = post("queryExpressDetail.action", sandbox->issueSession(c.userNo), {{"condition", c.waybill}})
                                .value("expressInfo", Json::object());
        EXPECT_EQ(jsonText(parcel, "receiverName"), c.name) << c.userNo;
        EXPECT_EQ(jsonText(parcel, "receiverDept"), c.dept) << c.userNo;
        EXPECT_EQ(jsonText(parcel, "receiverTel"), c.tel) << c.userNo;
    }
}

TEST_F(ParcelRoutesTest, SearchUndoesBothEscapes) {
    const std::string a = sandbox->issueSession("A0001");
    struct Case { const char* escaped; bool found; };
    // The query decoding leaves "Apple%20Store" as it is written here, and only the second step
    // makes the %20 a blank. The last case shows that a well-formed condition may still find
    // nothing.
    for (const Case& c : {Case{"%u5f35", true},             // 張: several senders
                          Case{"Apple%20Store", true},       // an inner space
                          Case{"apple%20store", true},       // ASCII case ignored
                          Case{"%u9806%u8c50", true},        // 順豐
                          Case{"%u4e0d%u5b58%u5728", false}}) {  // 不存在
        Json answer = search(a, c.escaped);
        EXPECT_EQ(!answer["expressInfos"].empty(), c.found) << c.escaped;
    }
    EXPECT_GT(search(a, "%u5f35")["expressInfos"][0]["totalCount"].get<long long>(), 1);
}

TEST(ParcelConditionTest, UnescapesBytesUnitsAndPairsAndKeepsWhatIsMalformed) {
    struct Case { const char* escaped; const char* text; };
    // "%e9" is a code point, so it becomes the two UTF-8 bytes of é. The units d83d and de00 are
    // one pair: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. "%u12" lacks two of its four digits and
    // stays as written, as does a lone percent sign.
    for (const Case& c : {Case{"a%20b", "a b"}, Case{"%u5F35%u5f35", "張張"}, Case{"%e9", "é"},
                          Case{"%ud83d%ude00", "😀"}, Case{"100%", "100%"}, Case{"%zz%u12", "%zz%u12"},
                          Case{"", ""}})
        EXPECT_EQ(unescapeCondition(c.escaped), c.text) << c.escaped;
}

// A parcel seeded to arrive or be signed for later today, on a server started in the
// small hours, is dated no later than now: no parcel is listed ahead of the clock, and
// the parcel messages, dated by their parcels, are there.
TEST(ParcelsPlacedTodayTest, AServerStartedBeforeTheirHourDatesThemAtMostNowAndListsTheirMessages) {
    // The clock is set before the sandbox is built, because the parcels are dated when they are
    // seeded.
    ManualClockScope scope;
    // A fatal failure inside a helper ends only the helper; this wrapper makes it end the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(test::setCampusNow(scope.clock(), "2027-01-01T00:30:00"));
    Sandbox sandbox(Sandbox::defaultDataDir());
    const std::string token = sandbox.issueSession("A0001");
    // Dates are compared as text, which follows time order as long as both are written year first
    // at a fixed width.
    const std::string now = sandbox.clock().text();
    std::size_t parcels = 0;
    for (int page = 1; page <= 3; ++page) {
        Json answer = parseJson(test::postToSandbox(sandbox, "au/employeeSearch_queryExpressInfoForInit.action", token,
                                                    {{"page", page}, {"pageSize", 10}})
                                    .body)
                          .value_or(Json::object());
        for (const Json& parcel : answer["expressInfos"]) {
            ++parcels;
            for (const char* key : {"createDate", "signDate"})
                EXPECT_LE(jsonText(parcel, key), now) << key << " of " << jsonText(parcel, "expressOrderNo");
        }
    }
    // Ensures that the loop really looked at all the parcels, since empty pages would pass every
    // date check.
    EXPECT_EQ(parcels, 25u);
    Json messages = parseJson(test::postToSandbox(sandbox, "au/personalsetupservice_queryUserMessageByType.action", token,
                                                  {{"messageType", "B"}, {"isPubNotice", "N"}})
                                  .body)
                        .value_or(Json::object());
    std::set<long long> ids;
    for (const Json& m : messages["message"]) ids.insert(jsonInt(m, "userMessageId"));
    EXPECT_EQ(ids, (std::set<long long>{1011, 1012}));
}

}  // namespace
