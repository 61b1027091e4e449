/*
 * Tests the canteen's dish and place records and the arithmetic of the dish page's header, all
 * without a screen or a server. Most tests run a table of inputs against expected values, so a new
 * rule usually means a new row. Meal letters are read in two ways that must not be confused: the
 * text follows the order of the letters in the string, while the badges follow the fixed order of
 * the meals.
 */
#include <gtest/gtest.h>

#include "campus/canteen/DishHeaderGeometry.h"
#include "campus/canteen/DishInfo.h"
#include "campus/canteen/MealBadges.h"
#include "campus/canteen/RestaInfo.h"
#include "platform/draw/ImagePixels.h"

namespace hv::test {
namespace {

TEST(DishRecordTest, MealTextFollowsTheLettersInTheirOwnOrder) {
    struct Case { const char* type; const char* text; };
    // A to D stand for 早餐, 午餐, 晚餐 and 夜宵. An unknown letter is dropped together with its space and
    // a repeated one repeats its word, so "AXA" gives "早餐 早餐".
    for (Case c : {Case{"AB", "早餐 午餐"}, Case{"CA", "晚餐 早餐"}, Case{"AXA", "早餐 早餐"},
                   Case{"DCBA", "夜宵 晚餐 午餐 早餐"}, Case{"", ""}, Case{"XY", ""}, Case{"AC", "早餐 晚餐"}})
        EXPECT_EQ(DishInfo::mealText(c.type), c.text) << c.type;
}

TEST(DishRecordTest, BadgesGoLeftToRightInMealOrderFortyApart) {
    using Places = std::array<std::optional<double>, 4>;
    struct Case { const char* type; Places places; };
    // Each slot belongs to one letter, A to D, and holds the badge's offset, or nothing when the
    // meal is absent. Absent meals take up no room: in "AC" the C stands at 40, not at 80.
    for (const Case& c : {Case{"AC", {0.0, std::nullopt, 40.0, std::nullopt}},
                          Case{"BD", {std::nullopt, 0.0, std::nullopt, 40.0}},
                          Case{"DCBA", {0.0, 40.0, 80.0, 120.0}}, Case{"", {}}})
        EXPECT_EQ(MealBadges::places(c.type), c.places) << c.type;
}

TEST(DishRecordTest, PraiseStateCountAndDateReadFromTheRecord) {
    struct Case { Json praiseId; bool praised; };
    for (const Case& c : {Case{nullptr, false}, Case{0, false}, Case{-3, false}, Case{12, true}}) {
        Json dish{{"dishInfoId", 1}};
        // The null case leaves the key out altogether, so it covers a record without a praise id.
        // Of the ids that are given, only the positive one counts as praised.
        if (!c.praiseId.is_null()) dish["userPraiseId"] = c.praiseId;
        EXPECT_EQ(recordFromJson<DishInfo>(dish).isPraised(), c.praised) << c.praiseId.dump();
    }
    auto dish = recordFromJson<DishInfo>(Json{{"priseCount", 5}, {"createDate", "2016-06-02T18:30:00"}, {"smallImgUrl", ""}});
    EXPECT_EQ(dish.createDay(), "2016.06.02");
    EXPECT_EQ(dish.smallPictureUrl(), "");  // no address: no load, the placeholder stays
    // Praising stores the id and raises the count from 5 to 6; withdrawing clears the id and
    // brings the count back to 5.
    dish.praised(41);
    EXPECT_EQ(dish.praiseCount(), 6);
    EXPECT_EQ(dish.userPraiseId, 41);
    dish.withdrawn();
    EXPECT_EQ(dish.praiseCount(), 5);
    EXPECT_FALSE(dish.userPraiseId);
    // A count the server sent as zero stays zero after a withdrawal.
    DishInfo none;
    none.withdrawn();
    EXPECT_EQ(none.praiseCount(), 0);
}

TEST(DishRecordTest, PlaceTreeMapsTwoLevelsAndKeepsNumbersAsText) {
    // The first place has no children key and the second an empty list, so the search for a place
    // with restaurants must pass both and stop at the third. Its numeric areaNo 7 becomes "7",
    // while "007" and "0042" keep their zeros.
    Json answer{{"restarants",
                 {{{"areaNo", "P1"}, {"areaName", "東區"}},
                  {{"areaNo", "P2"}, {"areaName", "西區"}, {"children", Json::array()}},
                  {{"areaNo", 7},
                   {"areaName", "007"},
                   {"children", {{{"areaNo", "0042"}, {"areaName", "一食堂"}, {"children", {{{"areaNo", "X"}}}}}}}}}}};
    auto places = RestaInfo::placesFrom(answer);
    ASSERT_EQ(places.size(), 3u);
    const RestaInfo* first = RestaInfo::firstWithRestaurants(places);
    // Compares addresses, not contents: the result points into places, so that vector has to
    // outlive it unchanged.
    ASSERT_EQ(first, &places[2]);
    EXPECT_EQ(first->areaNo, "7");
    EXPECT_EQ(first->areaName, "007");
    ASSERT_EQ(first->children.size(), 1u);
    EXPECT_EQ(first->children[0].areaNo, "0042");
    EXPECT_TRUE(first->children[0].children.empty());  // one level only
    EXPECT_TRUE(RestaInfo::placesFrom(Json::object()).empty());

    // A sale area without dishes is kept, with an empty list.
    auto areas = RestaInfo::saleAreasFrom(Json{{"restarants",
                                                {{{"areaName", "快餐"}, {"dishes", {{{"dishInfoId", 3}, {"dishName", "白粥"}}}}},
                                                 {{"areaName", "清真"}, {"dishes", Json::array()}}}}});
    ASSERT_EQ(areas.size(), 2u);
    ASSERT_EQ(areas[0].dishes.size(), 1u);
    EXPECT_EQ(areas[0].dishes[0]->dishName, "白粥");
    EXPECT_TRUE(areas[1].dishes.empty());
}

TEST(DishRecordTest, HeaderStretchesOnAPullAndTheBarFadesInOnAScroll) {
    struct Fade { double y, alpha; };
    // Scrolling up fades the bar in by y / 32, so 16 gives 0.5 and anything from 32 on stays at 1.
    // Any pull, however far, gives a flat 0.1.
    for (Fade f : {Fade{-1, 0.1}, Fade{-200, 0.1}, Fade{0, 0}, Fade{16, 0.5}, Fade{32, 1}, Fade{300, 1}})
        EXPECT_DOUBLE_EQ(DishHeaderGeometry::barAlpha(f.y), f.alpha) << f.y;

    const Size screen{320, 568};
    const double h0 = DishHeaderGeometry::headerHeight(screen.height);
    EXPECT_DOUBLE_EQ(h0, (568 + 64) / 3.0);
    // An offset of -100 is a pull of 100 points. Top and height change by the same amount, so the
    // lower edge stays put: -100 + (h0 + 100) = h0.
    Rect pulled = DishHeaderGeometry::pulledFrame(-100, screen);
    EXPECT_DOUBLE_EQ(pulled.height(), h0 + 100);
    EXPECT_DOUBLE_EQ(pulled.y(), -100);
    EXPECT_DOUBLE_EQ(pulled.x() + pulled.width() / 2, screen.width / 2);  // centred
    EXPECT_GE(pulled.width(), screen.width);                              // never narrower than the screen
    EXPECT_EQ(DishHeaderGeometry::pulledFrame(0, screen), (Rect{0, 0, 320, h0}));
}

TEST(DishRecordTest, HeaderPictureScalesByTheWidthCentringOnlyALowPicture) {
    struct Case { Size source; Rect placed; };
    const Size target{300, 200};
    // The width alone sets the scale. 600 to 300 halves the height to 100, which leaves (200 -
    // 100) / 2 = 50 above; 150 to 300 doubles it to 400, which starts at 0 and runs past the box.
    for (const Case& c : {Case{{300, 200}, {0, 0, 300, 200}},    // already the size
                          Case{{600, 200}, {0, 50, 300, 100}},   // lower than the box: centred
                          Case{{150, 200}, {0, 0, 300, 400}}})   // higher: from the top, cut below
        EXPECT_EQ(DishHeaderGeometry::scaledPlacement(target, c.source), c.placed);

    // At 60 by 20 the scale is 5 and the picture only 100 high, yet the image returned has the
    // full size of the target box.
    ImagePixels pixels{60, 20, std::vector<std::uint32_t>(60 * 20, 0xff3366ccu)};
    auto scaled = DishHeaderGeometry::scaled(pixels.image(), target);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size(), target);
    EXPECT_FALSE(DishHeaderGeometry::scaled(nullptr, target));
}

// The day shown is the stamp's first ten bytes with dots, cut between characters when the
// server sends something else than a stamp.
TEST(DishRecordTest, TheCreationDayIsCutBetweenCharacters) {
    // The characters 二, 〇 and 年 take three bytes each in UTF-8. Three of them fill 9 of the ten
    // bytes and a fourth would not fit, so "二〇二" remains; "2024年5" is 4 + 3 + 1 = 8 bytes, and 月
    // would reach 11. A text shorter than ten bytes shows nothing.
    struct Case {
        const char* createDate;
        const char* shown;
    } cases[] = {
        {"2024-05-01T11:30:00", "2024.05.01"},
        {"二〇二四年五月一日", "二〇二"},
        {"2024年5月1日", "2024年5"},
        {"2024-05", ""},
    };
    for (const auto& c : cases) {
        DishInfo dish;
        dish.createDate = c.createDate;
        EXPECT_EQ(dish.createDay(), c.shown) << c.createDate;
    }
}

}  // namespace
}  // namespace hv::test
