/*
 * Exercises the canteen routes for dishes, praises, restaurants and announcements against a
 * sandbox holding the shipped data. Requests go through the fixture's post helper, and the tests
 * read the HTTP status from the "$status" key of the answer. Praise results are checked by looking
 * the dish up in the menu again, as the employee who praised it or as another one. The expected
 * ids and counts are those of the shipped menu, so a change to that data changes them too.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The sandbox with the canteen as shipped.
struct CanteenRoutesTest : test::LoopbackSandboxTest {

    Json post(const std::string& path, const std::string& token, const Json& body = nullptr) {
        return postWithStatus(path, token, body);
    }
    // The dish as the token's employee sees it.
    Json dish(const std::string& token, long long id) {
        // The menu is fetched anew at each lookup, so the count reflects the praises made just
        // before it.
        Json menu = post("au/dish_queryDishes.action", token, {{"restaNo", "R021"}});
        for (Json& area : menu["restarants"])
            for (Json& d : area["dishes"])
                if (d["dishInfoId"] == id) return d;
        // A dish missing from R021's menu comes back as null, whose count equals no number.
        return nullptr;
    }
};

TEST_F(CanteenRoutesTest, OnePraisePerEmployeeAndDishCountedFromTheStoredPraises) {
    const std::string a = sandbox->issueSession("A0001"), b = sandbox->issueSession("A0002");
    Json before = dish(b, 104);
    EXPECT_EQ(before["priseCount"], 0);
    EXPECT_FALSE(before.contains("userPraiseId"));

    Json first = post("au/dish_addPraise.action", b, {{"dishId", 104}});
    // Praising twice is no error: the second call answers with the first praise's id, and the
    // count stays at 1.
    Json again = post("au/dish_addPraise.action", b, {{"dishId", 104}});
    EXPECT_EQ(first["$status"], 200);
    EXPECT_EQ(again["praiseId"], first["praiseId"]);  // the one there is
    EXPECT_EQ(dish(b, 104)["priseCount"], 1);
    EXPECT_EQ(dish(b, 104)["userPraiseId"], first["praiseId"]);
    EXPECT_FALSE(dish(a, 104).contains("userPraiseId"));  // another's praise is not A0001's

    // A0001 cannot withdraw A0002's praise, by its id or otherwise.
    EXPECT_EQ(post("au/dish_delPraise.action", a, {{"dishId", 104}, {"praiseId", first["praiseId"]}})["$status"], 551);
    EXPECT_EQ(post("au/dish_delPraise.action", a, {{"dishId", 104}})["$status"], 551);
    EXPECT_EQ(dish(b, 104)["priseCount"], 1);

    EXPECT_EQ(post("au/dish_delPraise.action", b, {{"dishId", 104}, {"praiseId", first["praiseId"]}})["$status"], 200);
    // Nothing left to withdraw: the count stays at zero.
    EXPECT_EQ(post("au/dish_delPraise.action", b, {{"dishId", 104}})["$status"], 551);
    EXPECT_EQ(dish(b, 104)["priseCount"], 0);
    // A dish that does not exist cannot be praised.
    EXPECT_EQ(post("au/dish_addPraise.action", b, {{"dishId", 9999}})["$status"], 551);
}

TEST_F(CanteenRoutesTest, PlacesNeedASessionAndAnnouncementsDoNot) {
    // 550 means there is no session, while the 551s of the praise test refuse a request made
    // within one.
    EXPECT_EQ(post("au/dish_queryRestaurants.action", "")["$status"], 550);
    const std::string a = sandbox->issueSession("A0001");
    Json places = post("au/dish_queryRestaurants.action", a);
    ASSERT_GE(places["restarants"].size(), 2u);
    EXPECT_TRUE(places["restarants"][0]["children"].empty());  // the first position has no restaurant
    Json notes = post("nau/announcement_queryAnnounceForDish.action", "");
    EXPECT_EQ(notes["announcements"].size(), 4u);
    // Nothing is praised in this test, so praise 1 on dish 101 comes from the shipped data.
    EXPECT_EQ(dish(a, 101)["userPraiseId"], 1);
}

}  // namespace

TEST_F(CanteenRoutesTest, TheDishSearchFindsNamePlaceOrIngredientsTenAPage) {
    const std::string a = sandbox->issueSession("A0001");
    auto search = [&](const std::string& condition, int page) {
        return post("au/dish_queryDishesByCondition.action", a, {{"condition", condition}, {"page", page}, {"pageSize", 10}});
    };
    // The blanks around the word are dropped before the search.
    Json first = search(" 雞 ", 1);
    EXPECT_EQ(first["totalCount"], 23);
    EXPECT_EQ(first["dishes"].size(), 10u);
    // 23 hits make pages of 10, 10 and 3.
    EXPECT_EQ(search("雞", 3)["dishes"].size(), 3u);
    // By place and by ingredient, with the counts as the menu has them.
    Json byPlace = search("夜宵檔", 1);
    ASSERT_EQ(byPlace["totalCount"], 2);
    EXPECT_EQ(byPlace["dishes"][0]["restaName"], "二食堂夜宵檔");
    Json byIngredient = search("豆芽", 1);
    ASSERT_EQ(byIngredient["totalCount"], 1);
    EXPECT_EQ(byIngredient["dishes"][0]["dishName"], "炒河粉");
    EXPECT_TRUE(byIngredient["dishes"][0].contains("priseCount"));
    // A blank condition finds nothing instead of matching the whole menu.
    for (const char* nothing : {"", "  ", "龍蝦"}) {
        EXPECT_EQ(search(nothing, 1)["totalCount"], 0) << nothing;
        EXPECT_TRUE(search(nothing, 1)["dishes"].empty()) << nothing;
    }
}
