/*
 * Checks how the sandbox keeps, lists and refuses an employee's favourites, by building POST
 * requests by hand and passing them straight to dispatch, with no port or HTTP client between. The
 * session token in the header decides whose list is read or changed. Changes name a type and an
 * id, and the list comes back under three keys: type A goes to docs, B to wares and C to shops.
 * The first test writes its own small data folder; the others run on the default one, so their ids
 * and row counts depend on that data.
 */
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
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // sandbox is given the folder. The seed names no account and has no wares key: both employees
    // start from these rows, and wares must still be listed as an empty array.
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

    // The ids come as one comma-separated text, and the comma at its end must do no harm: removing
    // 4 and 15 from 4, 8, 15 leaves 8.
    EXPECT_EQ(call("batchDeleteFavourite", mine, Json{{"type", "C"}, {"srcIds", "4,15,"}}).status, 200);
    EXPECT_EQ(call("deleteFavorite", mine, Json{{"type", "A"}, {"sourceId", 2}}).status, 200);
    // Id 1 is in the docs, so it is the unknown type that gets 551; the docs check below shows
    // that the row stayed.
    EXPECT_EQ(call("deleteFavorite", mine, Json{{"type", "Z"}, {"sourceId", 1}}).status, 551);

    Json left = list(mine);
    EXPECT_EQ(left["shops"], Json::parse(R"([{"shopInfoId": 8}])"));
    EXPECT_EQ(left["docs"], Json::parse(R"([{"htmlDocId": 1}])"));
    EXPECT_EQ(left["wares"], Json::array());
    // The other employee's list is first read after the removals, so it would show them if they
    // had reached the shared seed.
    EXPECT_EQ(list(other)["shops"].size(), 3u);
    // An empty token is answered 550, apart from the 551 of a refused change.
    EXPECT_EQ(call("queryUserFavoriteByEmpNo", "", Json::object()).status, 550);
}

// An announcement, ware or shop is kept whole as its own route shows it, so it shows in
// the list at once; an id that is not there is refused rather than kept bare.
TEST(FavoriteRoutesTest, FavouritesAreWholeRecordsThatExist) {
    test::TempHome home;
    Sandbox sandbox(Sandbox::defaultDataDir());
    const std::string token = sandbox.issueSession("A0001");
    auto call = [&](const std::string& path, Json body) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/au/personalsetupservice_" + path + ".action";
        r.headers.emplace("token", token);
        r.body = body.dump();
        return sandbox.dispatch(r);
    };
    struct Case { const char* type; long long id; int status; } cases[] = {
        {"B", 3001, 200}, {"C", 101, 200}, {"B", 999999, 551}, {"C", -1, 551},
        {"A", 501, 200}, {"A", 301, 200}, {"A", 999999, 551}, {"A", 0, 551},
    };
    // The insert sends a type and an id and nothing more, so the names, images and ware lists
    // checked below must come from the sandbox's own records.
    for (const auto& c : cases)
        EXPECT_EQ(call("insertUserFavorite", Json{{"type", c.type}, {"sourceId", c.id}}).status, c.status) << c.type << c.id;
    Json list = *parseJson(call("queryUserFavoriteByEmpNo", Json::object()).body);
    Json ware = list["wares"][0];
    EXPECT_EQ(jsonInt(ware, "shopWaresId"), 3001);
    EXPECT_EQ(jsonText(ware["shop"], "shopName"), "北門家常菜館");
    EXPECT_FALSE(ware["imgInfos"].empty());
    EXPECT_EQ(jsonInt(list["shops"][0], "shopInfoId"), 101);
    EXPECT_FALSE(list["shops"][0]["shopWaresLists"].empty());
    // The indexes below need two rows. 501 was inserted before 301, yet 301 is expected first, so
    // a change to the list's order breaks these checks.
    ASSERT_GE(list["docs"].size(), 2u);
    EXPECT_EQ(jsonInt(list["docs"][0], "htmlDocId"), 301);
    EXPECT_EQ(jsonInt(list["docs"][1], "htmlDocId"), 501);
    EXPECT_FALSE(jsonText(list["docs"][0], "htmlTitle").empty()) << list["docs"][0].dump();
    EXPECT_FALSE(jsonText(list["docs"][1], "htmlTitle").empty()) << list["docs"][1].dump();
    // An id a row lacks counts as 0, so one sum serves all three kinds: a bare row for the refused
    // id would give 0 + 0 + 999999.
    for (const char* kind : {"docs", "wares", "shops"})
        for (const Json& kept : list[kind])
            EXPECT_NE(jsonInt(kept, "shopWaresId", 0) + jsonInt(kept, "shopInfoId", 0) + jsonInt(kept, "htmlDocId", 0), 999999);
    Request exists;
    exists.method = "POST";
    exists.path = "vlhb/au/personalsetupservice_queryFavoriteExsit.action";
    exists.headers.emplace("token", token);
    exists.body = Json{{"type", "A"}, {"sourceId", 999999}}.dump();
    // The key must match the answer letter for letter, and no other key may come with it. The
    // outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(*parseJson(sandbox.dispatch(exists).body), (Json{{"saveSate", false}}));
}

// The seeded wares and shops are the mall's own records, so each row opens its page.
TEST(FavoriteRoutesTest, SeededMallFavouritesAreTheMallsRecords) {
    test::TempHome home;
    Sandbox sandbox(Sandbox::defaultDataDir());
    Request r;
    r.method = "POST";
    r.path = "vlhb/au/personalsetupservice_queryUserFavoriteByEmpNo.action";
    r.headers.emplace("token", sandbox.issueSession("A0002"));
    r.body = "{}";
    Json list = *parseJson(sandbox.dispatch(r).body);
    // Without these two checks an empty list would pass, as the loops below would run no round.
    ASSERT_FALSE(list["wares"].empty());
    ASSERT_FALSE(list["shops"].empty());
    for (Json& ware : list["wares"]) {
        EXPECT_FALSE(jsonText(ware, "waresName").empty()) << ware.dump();
        EXPECT_FALSE(jsonText(ware["shop"], "shopName").empty()) << ware.dump();
    }
    for (Json& shop : list["shops"]) {
        EXPECT_FALSE(jsonText(shop, "shopName").empty()) << shop.dump();
        // A shop's ware list may be empty here, but it must be there as an array.
        EXPECT_TRUE(shop["shopWaresLists"].is_array()) << shop.dump();
    }
}

// Each seeded announcement favourite is an announcement the server publishes: it opens,
// takes a comment, and once removed is added again as the page's 收藏 adds it.
TEST(FavoriteRoutesTest, SeededAnnouncementsArePublishedAnnouncements) {
    test::TempHome home;
    Sandbox sandbox(Sandbox::defaultDataDir());
    const std::string token = sandbox.issueSession("A0001");
    auto call = [&](const std::string& path, Json body) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/" + path;
        r.headers.emplace("token", token);
        r.body = body.dump();
        return sandbox.dispatch(r);
    };
    // A body that is not JSON, or has no docs, reads as an empty list, so the size checks fail
    // with a count.
    auto docs = [&] {
        return parseJson(call("au/personalsetupservice_queryUserFavoriteByEmpNo.action", Json::object()).body)
            .value_or(Json::object())
            .value("docs", Json::array());
    };
    const Json seeded = docs();
    ASSERT_EQ(seeded.size(), 8u);
    for (const Json& doc : seeded) {
        const long long id = jsonInt(doc, "htmlDocId");
        SCOPED_TRACE(id);
        Answer page = call("nau/announcement_queryAnnounceById.action", Json{{"id", std::to_string(id)}});
        ASSERT_EQ(page.status, 200) << page.body;
        // The whole record is compared: a favourite with a field missing or out of date fails even
        // if its id is right.
        EXPECT_EQ(parseJson(page.body).value_or(Json::object())["announcement"], doc);
        EXPECT_FALSE(jsonText(doc, "htmlTitle").empty());
        EXPECT_EQ(call("au/announcementMsg_saveReply.action", Json{{"keyword", std::to_string(id)}, {"message", "收到，謝謝。"}})
                      .status,
                  200);
    }
    // The id goes as text here and as a number in the tests above; both forms must be accepted.
    const std::string first = std::to_string(jsonInt(seeded[0], "htmlDocId"));
    ASSERT_EQ(call("au/personalsetupservice_deleteFavorite.action", Json{{"type", "A"}, {"sourceId", first}}).status, 200);
    EXPECT_EQ(docs().size(), 7u);
    ASSERT_EQ(call("au/personalsetupservice_insertUserFavorite.action", Json{{"type", "A"}, {"sourceId", first}}).status, 200);
    // Array equality includes order, so the row added again must be back in first place with all
    // its fields, not at the end of the other seven.
    EXPECT_EQ(docs(), seeded);
}

}  // namespace
