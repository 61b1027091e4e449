/*
 * Checks the week menu from the restaurant tree to the dishes, the praise button, the announcement
 * tiles and the dish detail. The constructor sets default answers, a test may replace them, and
 * open() shows the screen and waits for its requests. Section 0 carries the restaurant picker, the
 * sections after it the dish areas, and the last section's footer the announcements; the accessors
 * rely on this layout. Menu and detail share one dish record, so a praise given on either has to
 * appear in it.
 */
#include "campus/canteen/WeekMenuViewController.h"

#include "core/Navigator.h"

#include "campus/canteen/DishInfo.h"
#include "campus/canteen/FoodDetailViewController.h"
#include "campus/canteen/FoodFooterView.h"
#include "campus/canteen/FoodMenuCell.h"
#include "campus/canteen/FoodMenuNewCell.h"
#include "campus/canteen/RestaurantView.h"
#include "core/DownloadAddress.h"
#include "platform/draw/ImagePixels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {
namespace {

using W = WeekMenuViewController;

// With praiseId the record gets userPraiseId, which marks the dish as praised by the user; without
// it the key is absent altogether. The weight has a fraction on purpose, as the detail shows whole
// grams: 250.6 becomes 250g.
Json dish(long long id, const std::string& name, const std::string& type, long long count,
          std::optional<long long> praiseId = std::nullopt) {
    Json d{{"dishInfoId", id}, {"dishName", name}, {"dishType", type}, {"price", "6元"},
           {"priseCount", count}, {"createDate", "2016-06-02T18:30:00"}, {"weight", 250.6}};
    if (praiseId) d["userPraiseId"] = *praiseId;
    return d;
}

Json announcement(int n) {
    return Json{{"htmlDocId", 800 + n}, {"htmlTitle", "公告" + std::to_string(n)}, {"roundup", "摘要" + std::to_string(n)},
                {"htmlContentUrl", "canteen/html/c" + std::to_string(n) + ".html"}};
}

class WeekMenuTest : public AppFixture {
protected:
    // Runs before each test body, so the defaults are in place before open(). The first position
    // has an empty list of children, which makes R21 under the second one the first restaurant to
    // be found.
    WeekMenuTest() {
        loginAs("A0001");
        // Only the second position has restaurants.
        answer(W::kRestaurantsPath,
               Json{{"restarants",
                     {{{"areaNo", "P1"}, {"areaName", "東區廠房"}, {"children", Json::array()}},
                      {{"areaNo", "P2"},
                       {"areaName", "一廠區"},
                       {"children", {{{"areaNo", "R21"}, {"areaName", "一食堂"}}, {{"areaNo", "R22"}, {"areaName", "二食堂"}}}}}}}});
        // The two dishes differ in praise: 101 has none from the user, while 102 carries praise id
        // 9, so one starts unselected and the other selected.
        answer(W::kDishesPath, Json{{"restarants",
                                     {{{"areaName", "一樓快餐"},
                                       {"dishes", {dish(101, "黑椒牛柳", "BC", 5), dish(102, "麻婆豆腐", "AD", 3, 9)}}}}}});
        // Three announcements leave the fourth footer tile empty.
        answer(W::kAnnouncementsPath, Json{{"announcements", {announcement(1), announcement(2), announcement(3)}}});
    }
    void open() {
        screen = Navigator::make<W>(W::kStoryboard, W::kIdentifier);
        window = show(screen);
        settle();
    }
    // The section defaults to 1, the first dish area, because section 0 belongs to the picker. The
    // result is null if the row has another cell class.
    std::shared_ptr<FoodMenuNewCell> row(std::size_t r, std::size_t section = 1) {
        return std::dynamic_pointer_cast<FoodMenuNewCell>(screen->tableView()->cellForRowAtIndexPath({section, r}));
    }
    std::shared_ptr<RestaurantView> picker() {
        return std::dynamic_pointer_cast<RestaurantView>(screen->viewForHeaderInSection(*screen->tableView(), 0));
    }
    // The footer belongs to the last section. With one dish area that is section 1; with none
    // foodArray() is empty and it is section 0, shared with the picker.
    std::shared_ptr<FoodFooterView> footer() {
        return std::dynamic_pointer_cast<FoodFooterView>(
            screen->viewForFooterInSection(*screen->tableView(), screen->foodArray().size()));
    }
    std::shared_ptr<W> screen;
    std::shared_ptr<Window> window;
};

// The position 東區廠房 is passed over, so the request names R21 and the field shows position and
// restaurant joined by a hyphen. Two sections are the picker's and one for the single dish area.
TEST_F(WeekMenuTest, FirstVisitShowsTheFirstRestaurantOfTheFirstPositionThatHasOne) {
    open();
    auto dishes = sent(W::kDishesPath);
    ASSERT_EQ(dishes.size(), 1u);
    EXPECT_EQ(parseJson(dishes[0].body).value_or(Json())["restaNo"], "R21");
    EXPECT_EQ(picker()->restTextField->text(), "一廠區-一食堂");
    ASSERT_EQ(screen->tableView()->numberOfSections(), 2u);
    auto beef = row(0);
    EXPECT_EQ(beef->foodNameLabel->text(), "黑椒牛柳");
    EXPECT_EQ(beef->positionLabel->text(), "一樓快餐");
    // Only the day of createDate is shown, with dots: 2016-06-02T18:30:00 becomes 2016.06.02.
    EXPECT_EQ(beef->creatTimeLabel->text(), "2016.06.02");
    EXPECT_EQ(beef->zanBtn->currentTitle(), "5");
    EXPECT_FALSE(beef->zanBtn->isSelected());
    EXPECT_TRUE(row(1)->zanBtn->isSelected());
    // The announcements go without a session.
    auto notes = sent(W::kAnnouncementsPath);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_FALSE(notes[0].header("token"));
}

// The notices may come after the menu: the strip under it shows them as they come.
TEST_F(WeekMenuTest, NoticesThatComeAfterTheDishesShowUnderTheMenu) {
    server().answer("POST", std::string("/vlhb/") + W::kAnnouncementsPath, 200,
                    Json{{"announcements", {announcement(1), announcement(2)}}}, Seconds(0.5));
    open();
    // The late notices must update the footer without asking for the dishes a second time.
    ASSERT_EQ(sent(W::kDishesPath).size(), 1u);
    const std::string shown = driver().screen();
    EXPECT_NE(shown.find("公告1"), std::string::npos) << shown;
    EXPECT_NE(shown.find("公告2"), std::string::npos) << shown;
}

TEST_F(WeekMenuTest, ATreeWithoutRestaurantsAsksNoDishesAndOfflineAsksNothing) {
    // This position has no children key at all, unlike the default answer, where the list is
    // present but empty. Both must count as having no restaurant.
    answer(W::kRestaurantsPath, Json{{"restarants", {{{"areaNo", "P1"}, {"areaName", "東區廠房"}}}}});
    open();
    EXPECT_TRUE(sent(W::kDishesPath).empty());
    EXPECT_EQ(screen->tableView()->numberOfSections(), 1u);  // the picker and the footer share section 0
    EXPECT_EQ(picker()->restTextField->text(), "");
    EXPECT_EQ(footer()->titleLabels[0]->text(), "公告1");

    // An appearance normally asks the server again, so going offline first is what must hold it
    // back. All requests are counted here, not just those for dishes.
    setNetwork(0);
    const auto asked = server().requests().size();
    screen->viewWillAppear(false);
    settle();
    EXPECT_EQ(server().requests().size(), asked);
}

TEST_F(WeekMenuTest, APraiseIsOneRequestWhileItRunsAndAWithdrawalCarriesItsId) {
    open();
    // The delay keeps the request running while the second tap is tried. The returned id 77 is not
    // in the dish's first record, so the withdrawal below can only have it from this answer.
    server().answer("POST", std::string("/vlhb/") + "au/dish_addPraise.action", 200, Json{{"praiseId", 77}}, Seconds(0.3));
    auto beef = row(0);
    ASSERT_TRUE(driver().tap(beef->zanBtn).ok) << driver().screen();
    EXPECT_FALSE(driver().tap(beef->zanBtn).ok);  // off while its request runs
    settle();
    ASSERT_EQ(sent("au/dish_addPraise.action").size(), 1u);
    EXPECT_EQ(parseJson(sent("au/dish_addPraise.action")[0].body).value_or(Json()), (Json{{"dishId", 101}}));
    EXPECT_EQ(beef->zanBtn->currentTitle(), "6");
    EXPECT_TRUE(beef->zanBtn->isSelected());
    EXPECT_TRUE(beef->zanBtn->isEnabled());

    answer("au/dish_delPraise.action", Json::object());
    ASSERT_TRUE(driver().tap(beef->zanBtn).ok);
    settle();
    ASSERT_EQ(sent("au/dish_delPraise.action").size(), 1u);
    EXPECT_EQ(parseJson(sent("au/dish_delPraise.action")[0].body).value_or(Json()),
              (Json{{"dishId", 101}, {"praiseId", 77}}));
    // The count goes from 5 to 6 and back to 5.
    EXPECT_EQ(beef->zanBtn->currentTitle(), "5");
    EXPECT_FALSE(beef->zanBtn->isSelected());
}

TEST_F(WeekMenuTest, AFailedPraiseLeavesFlagIconCountAndRecordInLineSilently) {
    open();
    // The answer carries a message, yet none may appear on screen. The dish tested is the one
    // already praised, so the failing request is a withdrawal and the count has to stay at 3.
    answer("au/dish_delPraise.action", Json{{"message", "不行"}}, 500);
    auto tofu = row(1);
    ASSERT_TRUE(driver().tap(tofu->zanBtn).ok);
    settle();
    EXPECT_TRUE(overlayTexts().empty());
    EXPECT_TRUE(tofu->zanBtn->isSelected());
    EXPECT_EQ(tofu->zanBtn->currentTitle(), "3");
    EXPECT_EQ(tofu->zanBtn->accessibilityLabel(), "已讚");
    // The next tap withdraws again, with the praise id.
    ASSERT_TRUE(driver().tap(tofu->zanBtn).ok);
    settle();
    auto withdrawals = sent("au/dish_delPraise.action");
    // Two requests to the same address show that the failure neither cleared the praise nor turned
    // the next tap into a new praise.
    ASSERT_EQ(withdrawals.size(), 2u);
    EXPECT_EQ(parseJson(withdrawals[1].body).value_or(Json())["praiseId"], 9);
}

TEST_F(WeekMenuTest, ConfirmingAPositionWithoutRestaurantsSendsNothingAndAChoiceStaysUntilBack) {
    open();
    // Looks the field up anew at each use, so the checks read the one on screen at that moment.
    auto field = [&] { return driver().find<TextField>("restTextField"); };
    ASSERT_TRUE(driver().tap("restTextField").ok) << driver().screen();
    // Chooses 東區廠房, which has no restaurant to confirm. The dishes request from opening must
    // remain the only one, and the field keeps the restaurant it had.
    ASSERT_TRUE(driver().pickRow("restaurantPicker", 0, 0).ok) << driver().screen();
    ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
    settle();
    EXPECT_EQ(sent(W::kDishesPath).size(), 1u);
    EXPECT_EQ(field()->text(), "一廠區-一食堂");

    // Closes the picker in case the confirm left it open; the result is not asserted because it
    // may be closed already.
    driver().tap("取消");
    ASSERT_TRUE(driver().tap("restTextField").ok) << driver().screen();
    // The position is picked before the restaurant, since the restaurants on offer are those of
    // the chosen position. R22 is the second one under 一廠區.
    ASSERT_TRUE(driver().pickRow("restaurantPicker", 1, 0).ok);
    ASSERT_TRUE(driver().pickRow("restaurantPicker", 1, 1).ok);
    ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
    settle();
    auto dishes = sent(W::kDishesPath);
    ASSERT_EQ(dishes.size(), 2u);
    EXPECT_EQ(parseJson(dishes[1].body).value_or(Json())["restaNo"], "R22");
    EXPECT_EQ(field()->text(), "一廠區-二食堂");

    // Another appearance asks the chosen restaurant again.
    screen->viewWillAppear(false);
    settle();
    EXPECT_EQ(parseJson(sent(W::kDishesPath).back().body).value_or(Json())["restaNo"], "R22");
    EXPECT_EQ(field()->text(), "一廠區-二食堂");
    // Leaving by back clears the choice: the next visit starts from the first restaurant.
    screen->leftBtnItemClick();
    screen->viewWillAppear(false);
    settle();
    EXPECT_EQ(parseJson(sent(W::kDishesPath).back().body).value_or(Json())["restaNo"], "R21");
    EXPECT_EQ(picker()->restTextField->text(), "一廠區-一食堂");
}

TEST_F(WeekMenuTest, FooterTilesShowTheirAnnouncementsAndAnEmptyTileOpensNothing) {
    open();
    auto tiles = footer();
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->titleLabels[2]->text(), "公告3");
    EXPECT_EQ(tiles->descLabels[1]->text(), "摘要2");
    EXPECT_EQ(tiles->titleLabels[3]->text(), "");
    auto* nav = screen->navigationController();
    ASSERT_TRUE(nav);
    const auto depth = nav->viewControllers().size();
    // Tile 3 is the fourth one, past the three announcements. It is called directly, and the
    // unchanged stack depth shows that nothing was pushed.
    tiles->tileTapped(3);
    EXPECT_EQ(nav->viewControllers().size(), depth);
    ASSERT_TRUE(driver().tap("公告3").ok) << driver().screen();
    settle();
    EXPECT_EQ(nav->viewControllers().size(), depth + 1);
}

TEST_F(WeekMenuTest, TheDetailSharesTheRecordAndTheRowsLeaveTheImageMemoryOn) {
    // A picture in the loader's memory before the menu shows.
    const std::string url = DownloadAddress::of("canteen/kept.png");
    ImagePixels pixels{4, 4, std::vector<std::uint32_t>(16, 0xff3366ccu)};
    auto png = pixels.pngData();
    server().answer("GET", url.substr(url.find("/vlhb/")), 200, std::string(png.begin(), png.end()), "image/png");
    bool loaded = false;
    ImageLoader::shared().loadImage(url, [&](ImagePtr image) { loaded = image != nullptr; });
    // The callback writes to a local variable, so the load has to finish here, before the flag is
    // read.
    settle();
    ASSERT_TRUE(loaded);

    open();
    // With the disk copy gone, a hit can only come from memory. The picture was loaded before
    // open(), so this fails if showing the rows empties or turns off the memory cache.
    ImageLoader::shared().clearDisk();
    EXPECT_TRUE(ImageLoader::shared().cachedImage(url));  // still served from memory

    answer("au/dish_addPraise.action", Json{{"praiseId", 55}});
    // Keeps hold of the menu's own record before the detail opens. The praise is then given on the
    // detail, and reading it back here shows that the detail works on this record and not on a
    // copy.
    auto beef = screen->foodArray()[0].dishes[0];
    ASSERT_TRUE(driver().tapRow(Driver::Target(), 1, 0).ok) << driver().screen();
    settle();
    auto detail = std::dynamic_pointer_cast<FoodDetailViewController>(screen->navigationController()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "黑椒牛柳");
    // BC stands for 午餐 and 晚餐, joined by a blank.
    EXPECT_EQ(detail->rowTexts()[3], "午餐 晚餐");
    auto first = std::dynamic_pointer_cast<FoodMenuCell>(detail->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->foodLabel->text(), "菜名：黑椒牛柳(250g)");
    ASSERT_TRUE(driver().tap(first->favoriteBtn).ok) << driver().screen();
    settle();
    EXPECT_EQ(sent("au/dish_addPraise.action").size(), 1u) << driver().screen();
    // The menu's own record holds the praise given on the detail.
    EXPECT_EQ(beef->userPraiseId, 55);
    EXPECT_EQ(beef->praiseCount(), 6);
    EXPECT_EQ(first->favoriteBtn->currentTitle(), "6");
}

// A weight is cut to a whole number if a signed 64-bit integer can hold it and is shown as 0
// otherwise. 9.2e18 lies just below 2^63 and is shown in full; 1.8e19 would fit an unsigned
// integer but not a signed one. A number given as text is read the same way, so "250.9" becomes
// 250.
TEST_F(WeekMenuTest, ADishWeightNoDishCanHaveShowsAsNoneGiven) {
    struct Case {
        Json weight;
        const char* shown;
    };
    const Case cases[] = {
        {9223372036854775807LL, "菜名：黑椒牛柳(0g)"},  // read as 2^63, one past the largest whole number
        {9.2e18, "菜名：黑椒牛柳(9200000000000000000g)"},
        {1.8e19, "菜名：黑椒牛柳(0g)"},
        {-1e300, "菜名：黑椒牛柳(0g)"},
        {"250.9", "菜名：黑椒牛柳(250g)"},
    };
    for (const auto& c : cases) {
        Json beef = dish(101, "黑椒牛柳", "BC", 5);
        beef["weight"] = c.weight;
        // The answer is replaced before open() in each round, so a new menu screen loads the
        // changed weight.
        answer(W::kDishesPath, Json{{"restarants", {{{"areaName", "一樓快餐"}, {"dishes", {beef}}}}}});
        open();
        ASSERT_TRUE(driver().tapRow(Driver::Target(), 1, 0).ok) << driver().screen();
        settle();
        auto detail = std::dynamic_pointer_cast<FoodDetailViewController>(screen->navigationController()->topViewController());
        ASSERT_TRUE(detail) << c.weight.dump();
        EXPECT_NE(driver().screen().find(c.shown), std::string::npos) << c.weight.dump() << driver().screen();
    }
}

TEST_F(WeekMenuTest, TheDetailShowsNoInfoForMissingTextsAndFollowsTheLastDishHandedIn) {
    auto detail = Navigator::make<FoodDetailViewController>(FoodDetailViewController::kStoryboard,
                                                            FoodDetailViewController::kIdentifier);
    auto first = std::make_shared<DishInfo>(recordFromJson<DishInfo>(Json{{"dishName", "白粥"}, {"dishType", "AC"}, {"price", ""}}));
    detail->setDish(first);
    window = show(detail);
    settle();
    // The order is material, price, restaurant and meal times. A missing material or restaurant
    // shows 暫無信息, but a price that is present and empty stays empty.
    EXPECT_EQ(detail->rowTexts(), (std::array<std::string, 4>{"暫無信息", "", "暫無信息", "早餐 晚餐"}));
    EXPECT_EQ(detail->rowHeights()[1], 21);  // an empty price keeps the least height

    auto second = std::make_shared<DishInfo>(recordFromJson<DishInfo>(
        Json{{"dishName", "魚"}, {"material", "草魚、薑、蔥"}, {"price", "15元"}, {"restaName", "二樓"}, {"dishType", "D"}}));
    // The same controller is used again, so the new dish is handed in before the next appearance,
    // and no text of the first dish may remain.
    detail->setDish(second);
    detail->viewWillAppear(false);
    settle();
    EXPECT_EQ(detail->rowTexts(), (std::array<std::string, 4>{"草魚、薑、蔥", "15元", "二樓", "夜宵"}));
    EXPECT_EQ(detail->title(), "魚");
}

}  // namespace
}  // namespace hv::test
