#include <gtest/gtest.h>

#include <fstream>

#include "sandbox/Sandbox.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The favourites are kept per account, so one user's removal leaves another's list.
TEST(FavoriteRoutesTest, RemovalsChangeOnlyTheCallersList) {
    test::TempHome home;
    auto data = home / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "favorites.json") << R"({
        "docs": [{"htmlDocId": 1}, {"htmlDocId": 2}],
        "shops": [{"shopInfoId": 4}, {"shopInfoId": 8}, {"shopInfoId": 15}]})";
    Sandbox sandbox(data);
    std::string mine = sandbox.issueSession("A0001"), other = sandbox.issueSession("A0002");
    auto call = [&](const std::string& path, const std::string& token, Json body) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/au/personalsetupservice_" + path + ".action";
        r.headers.emplace("token", token);
        r.body = body.dump();
        return sandbox.dispatch(r);
    };
    auto list = [&](const std::string& token) {
        return *parseJson(call("queryUserFavoriteByEmpNo", token, Json::object()).body);
    };

    EXPECT_EQ(call("batchDeleteFavourite", mine, Json{{"type", "C"}, {"srcIds", "4,15,"}}).status, 200);
    EXPECT_EQ(call("deleteFavorite", mine, Json{{"type", "A"}, {"sourceId", 2}}).status, 200);
    EXPECT_EQ(call("deleteFavorite", mine, Json{{"type", "Z"}, {"sourceId", 1}}).status, 551);

    Json left = list(mine);
    EXPECT_EQ(left["shops"], Json::parse(R"([{"shopInfoId": 8}])"));
    EXPECT_EQ(left["docs"], Json::parse(R"([{"htmlDocId": 1}])"));
    EXPECT_EQ(left["wares"], Json::array());
    EXPECT_EQ(list(other)["shops"].size(), 3u);
    EXPECT_EQ(call("queryUserFavoriteByEmpNo", "", Json::object()).status, 550);
}

}  // namespace
