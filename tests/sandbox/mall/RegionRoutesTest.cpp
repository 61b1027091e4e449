/*
 * Runs a sandbox server on the local host and posts to its region routes, then checks the region
 * data directly through a book loaded from the same data directory. The HTTP test goes from a
 * refused call without a token to a session token, the region tree and the streets of one county.
 * The book test needs no session, as it reads the JSON file itself.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/mall/RegionBook.h"
#include "tests/support/TempHome.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

struct RegionRoutesTest : ::testing::Test {
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;

    RegionRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
    }
    // The token header is left out when the token is empty, which is how a call without a session
    // is made. A call that got no answer yields status 0, so the result is not dereferenced, and a
    // body that does not parse yields a null Json.
    std::pair<int, Json> post(const std::string& path, const std::string& body, const std::string& token) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("token", token);
        auto res = client->Post(("/vlhb/grouponAu/" + path).c_str(), headers, body, "application/json");
        if (!test::answeredElseFail(res, "POST /vlhb/grouponAu/" + path)) return {0, nullptr};
        return {res->status, parseJson(res->body).value_or(Json())};
    }
};

TEST_F(RegionRoutesTest, TheTreeAndStreetsNeedASession) {
    EXPECT_EQ(post("userAddress_queryAdminRegion.action", "", "").first, 550);
    const std::string token = sandbox->issueSession("A0002");
    auto [status, tree] = post("userAddress_queryAdminRegion.action", "", token);
    EXPECT_EQ(status, 200);
    ASSERT_GE(tree["regionList"].size(), 3u);
    // One city has no counties, so a picker must cope with an empty third wheel.
    bool cityWithoutCounties = false;
    for (Json& province : tree["regionList"])
        for (Json& city : province["children"]) cityWithoutCounties |= city["children"].empty();
    EXPECT_TRUE(cityWithoutCounties);

    auto streets = post("userAddress_queryStreetWithCode.action", R"({"keyword":"440306"})", token).second;
    ASSERT_FALSE(streets["regionList"].empty());
    EXPECT_EQ(jsonText(streets["regionList"][0], "areaName"), "西鄉街道");
    // A code with no streets to list still gets an answer, with an empty list.
    EXPECT_TRUE(post("userAddress_queryStreetWithCode.action", R"({"keyword":"4419"})", token).second["regionList"].empty());
}

TEST_F(RegionRoutesTest, CodesAreCheckedAgainstTheTree) {
    auto book = RegionBook::load(Sandbox::defaultDataDir() / "mall" / "regions.json");
    EXPECT_EQ(book->nameOf("440306"), "寶安區");
    EXPECT_EQ(book->nameOf("440306001"), "西鄉街道");
    EXPECT_FALSE(book->nameOf("999"));
    EXPECT_TRUE(book->countyLiesIn("44", "4403", "440306"));
    // The whole chain must match: 440306 does lie in 4403, yet the wrong province 41 makes the
    // answer false.
    EXPECT_FALSE(book->countyLiesIn("41", "4403", "440306"));
    EXPECT_FALSE(book->countyLiesIn("44", "4419", ""));
    EXPECT_TRUE(book->streetLiesIn("440306001", "440306"));
    // This street's code starts with 440309, so it belongs to another county.
    EXPECT_FALSE(book->streetLiesIn("440309001", "440306"));
}

}  // namespace
