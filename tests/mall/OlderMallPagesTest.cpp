/*
 * Checks the shop page and the ware page end to end, then the parts their rows are built from:
 * stars, price labels and cached pictures. JSON records made here go to a page through the
 * navigator, the driver taps on it, and the test reads the screen, the overlay messages and the
 * requests the server received. Answers and login have to be in place before a page is opened,
 * because a logged-in page asks for its favourite state at once. The favourite toggle is shared by
 * both pages and differs in the id and type it sends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "mall/older/DealDetailViewController.h"
#include "mall/older/DealRow.h"
#include "mall/older/FavoriteToggle.h"
#include "mall/older/GradeStars.h"
#include "mall/older/RowPicture.h"
#include "mall/older/ShopDetailsViewController.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/carousel/CarouselView.h"

namespace {

using hv::Json;

// The first ware has both prices and two pictures, of which the second is marked as the cover. The
// second ware has neither, so a page drawing this record must also cope with a ware whose prices
// and pictures are absent.
Json olderShop() {
    return Json{{"shopInfoId", 101},
                {"shopName", "北門家常菜館"},
                {"addressProvince", "廣東省"},
                {"addressCity", "深圳市"},
                {"addressCounty", "龍華區"},
                {"addressDetail", "北門商業街12號"},
                {"fiveStarGrade", 4.6},
                {"telephone_1", "0755-28000001"},
                {"remark", "園區同仁憑廠牌享九折。"},
                {"imgInfos", Json::array({{{"imgInfoId", 7}, {"middleImgUrl", "upload/s/7.jpg"}}})},
                {"shopWaresLists",
                 Json::array({{{"shopWaresId", 3001}, {"shopInfoId", 101}, {"waresName", "家常雙人套餐"},
                               {"waresOldPrice", 30}, {"waresPrefPrice", 12.5},
                               {"imgInfos", Json::array({{{"smallImgUrl", "a/x.jpg"}, {"isCoverImg", "N"}},
                                                         {{"smallImgUrl", "b/x.jpg"}, {"isCoverImg", "Y"}}})}},
                              {{"shopWaresId", 3002}, {"shopInfoId", 101}, {"waresName", "午市套餐"}}})}};
}

// Takes the first ware out of the shop record and adds the fields that the list entry lacks. The
// copy is complete before the temporary shop goes away at the end of the statement. The end date
// lies half an hour before midnight, so a reading that moved the time an hour forward would show
// the first of January instead.
Json olderWare() {
    Json ware = olderShop()["shopWaresLists"][0];
    ware["fiveStarGrade"] = 4.6;
    ware["validDateStart"] = "2016-05-01T00:00:00";
    ware["validDateEnd"] = "2016-12-31T23:30:00";
    ware["usageRule"] = "每桌限用一張";
    ware["shop"] = Json{{"shopInfoId", 101}, {"shopName", "北門家常菜館"}, {"telephone_1", "0755-28000001"}};
    return ware;
}

// The smallest header the picture reader takes for a PNG, ending in a byte that tells two apart.
std::string olderRowPng(char mark) {
    const unsigned char b[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                               0, 0, 0, 4, 0, 0, 0, 3, 8, 6, 0, 0, 0, 0, 0, 0, 0, 0};
    // The length is given outright because the bytes contain zeros; built from the pointer alone,
    // the string would stop at the first of them.
    return std::string(reinterpret_cast<const char*>(b), sizeof b) + mark;
}

// Counts whatever lies directly in the holder, so the figure is a number of stars only while
// nothing else is put there.
std::size_t starsIn(const hv::View& holder) { return holder.subviews().size(); }

class OlderMallPagesTest : public hv::test::AppFixture {
protected:
    OlderMallPagesTest() {
        // The app's cache folder, as the launch names it; cached files are as old as the
        // disk says, so the clock reads the real day.
        clock().setWallNow(std::chrono::system_clock::now());
    }
    // Settles before returning, so requests the page sends on opening have had their answers by
    // the time the test looks. An answer set after this call comes too late for them.
    template <class Page>
    std::shared_ptr<Page> open(const char* identifier, const Json& values) {
        auto page = Navigator::make<Page>("Groupon", identifier, values);
        // EXPECT and not ASSERT: a fatal assertion leaves with a bare return, which does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(page);
        window_ = show(page);
        settle();
        return page;
    }
    // Compares whole messages, so a longer message that merely contains the text does not count.
    bool says(const std::string& text) const {
        auto texts = overlayTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Held by the fixture so that the window outlives open(); opening a second page lets go of the
    // first window.
    std::shared_ptr<hv::Window> window_;
};

TEST_F(OlderMallPagesTest, ShopPageShowsTheRecordItsOpenerHandsAndKeepsItAsAFavourite) {
    loginAs("A0001");
    // The page starts out saved, which is why the first tap below removes the favourite and the
    // second adds it again. The key is spelled saveSate, and a test answer has to spell it the
    // same way.
    answer(FavoriteToggle::kCheckPath, {{"saveSate", true}});
    answer(FavoriteToggle::kRemovePath, {{"success", true}});
    answer(FavoriteToggle::kAddPath, {{"success", true}});
    auto page = open<ShopDetailsViewController>("grouponShopDetail", Json{{"shop", olderShop()}});
    const auto screen = driver().screen();
    // The address is the four parts of the record joined without separators. Prices drop needless
    // decimals: 12.5 reads 12.5元 and 30 reads 30元.
    for (const char* text : {"北門家常菜館", "廣東省深圳市龍華區北門商業街12號", "優惠信息", "家常雙人套餐", "12.5元", "30元",
                             "其他", "園區同仁憑廠牌享九折。"})
        EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
    EXPECT_EQ(page->imageFrame()->items().size(), 1u);
    ASSERT_EQ(sent(FavoriteToggle::kCheckPath).size(), 1u);
    // Type C goes with the shop's id; the ware page sends type B with the ware's id, 3001, to the
    // same path.
    EXPECT_EQ(*sent(FavoriteToggle::kCheckPath)[0].json(), (Json{{"sourceId", 101}, {"type", "C"}}));
    EXPECT_TRUE(page->favorite().saved());
    EXPECT_EQ(page->favorite().button()->tintColor(), hv::Color::rgb(255, 128, 0));
    // The orange tint reads as its state on the screen too.
    EXPECT_NE(driver().screen().find("] 已收藏 "), std::string::npos) << driver().screen();

    // The button answers to this caption in both states, although the screen shows 已收藏 while the
    // shop is saved.
    ASSERT_TRUE(driver().tap("收藏").ok) << driver().screen();
    settle();
    EXPECT_TRUE(says("已取消收藏！"));
    EXPECT_EQ(page->favorite().button()->tintColor(), hv::Color::white());
    EXPECT_EQ(driver().screen().find("已收藏"), std::string::npos) << driver().screen();
    ASSERT_TRUE(driver().tap("收藏").ok);
    settle();
    EXPECT_TRUE(says("收藏成功！"));
    EXPECT_TRUE(page->favorite().saved());
    EXPECT_EQ(*sent(FavoriteToggle::kAddPath)[0].json(), (Json{{"sourceId", 101}, {"type", "C"}}));

    // A failed toggle leaves the favourite as it was and the button usable.
    server().answer("POST", "/vlhb/" + std::string(FavoriteToggle::kRemovePath), 500, Json{{"errormessage", "忙"}});
    // The shop is saved at this point, so the tap asks for the removal, which now answers 500. The
    // state has to wait for a successful answer: switching on the tap itself would leave saved()
    // false here.
    ASSERT_TRUE(driver().tap("收藏").ok);
    settle();
    EXPECT_TRUE(page->favorite().saved());
    EXPECT_TRUE(page->favorite().button()->isEnabled());
}

TEST_F(OlderMallPagesTest, LoggedOutOrOfflineTheFavouriteAsksNothing) {
    auto page = open<ShopDetailsViewController>("grouponShopDetail", Json{{"shop", olderShop()}});
    EXPECT_TRUE(sent(FavoriteToggle::kCheckPath).empty());
    // No settle follows, since the refusal is shown by the tap itself and waits for no answer.
    ASSERT_TRUE(driver().tap("收藏").ok);
    EXPECT_TRUE(says("登陸後才能收藏哦！"));

    loginAs("A0001");
    setNetwork(0);
    // Now logged in but without a network, the tap gets past the login check and is stopped by the
    // next one, before a request is made. The button must stay enabled, or the user could not try
    // again once the network is back.
    ASSERT_TRUE(driver().tap("收藏").ok);
    EXPECT_TRUE(says("網絡不給力"));
    EXPECT_TRUE(sent(FavoriteToggle::kAddPath).empty());
    EXPECT_TRUE(page->favorite().button()->isEnabled());
}

TEST_F(OlderMallPagesTest, AShopWithoutWaresOrRemarkShowsTheEmptyRowAndABareRemarkRow) {
    // The keys for pictures, wares and remark are left out altogether, not set to empty lists, so
    // the page has to treat an absent key as nothing to show.
    Json bare{{"shopInfoId", 108}, {"shopName", "空店"}};
    auto page = open<ShopDetailsViewController>("grouponShopDetail", Json{{"shop", bare}});
    EXPECT_NE(driver().screen().find("暫無優惠信息"), std::string::npos);
    EXPECT_TRUE(page->imageFrame()->items().empty());
    // Section 2 holds the remark. Its row stays in the table without a text, at a height of 16.
    EXPECT_EQ(page->tableView()->rectForRowAtIndexPath({2, 0}).height(), 16);
}

TEST_F(OlderMallPagesTest, AWareRowOpensTheWarePageWithThePagesShop) {
    auto shop = open<ShopDetailsViewController>("grouponShopDetail", Json{{"shop", olderShop()}});
    ASSERT_TRUE(driver().tap("家常雙人套餐").ok) << driver().screen();
    settle();
    auto ware = std::dynamic_pointer_cast<DealDetailViewController>(shop->navigationController()->topViewController());
    ASSERT_TRUE(ware);
    // The ware in the list carries a shopInfoId but no shop of its own, so this name can have come
    // only from the record the shop page was holding.
    EXPECT_EQ(ware->wares().shop.shopName, "北門家常菜館");
    EXPECT_EQ(ware->shopNameLabel()->text(), "北門家常菜館");
}

TEST_F(OlderMallPagesTest, WarePageShowsPricesStarsValidityAndTheRule) {
    auto page = open<DealDetailViewController>("grouponWares", Json{{"wares", olderWare()}});
    EXPECT_EQ(page->waresPrePriceLabel()->text(), "12.5元");
    ASSERT_TRUE(page->waresOldPriceLabel()->attributedText());
    EXPECT_TRUE(page->waresOldPriceLabel()->attributedText()->attributesAt(0).strikethrough);
    // A grade of 4.6 draws four stars: the fraction is dropped, not rounded up.
    EXPECT_EQ(starsIn(*page->starImage()), 4u);
    EXPECT_EQ(page->validDateStartLabel()->text(), "2016年05月01日");
    // The dates read after their caption, as one line.
    EXPECT_NE(driver().screen().find("有效期 · 2016年05月01日 · 至 · 2016年12月31日"), std::string::npos)
        << driver().screen();
    // Compared with the page's own measured text height, plus 80 for the rest of the row, so the
    // test does not depend on how tall the font makes the rule.
    EXPECT_EQ(page->tableView()->rectForRowAtIndexPath({DealDetailViewController::UsageRule, 0}).height(),
              page->usageRuleHeight() + 80.0);
    EXPECT_TRUE(sent(FavoriteToggle::kCheckPath).empty());  // logged out
}

TEST_F(OlderMallPagesTest, TheShopNameOpensOneShopPageHoweverOftenItIsTapped) {
    // The delay of 0.3 seconds keeps the first request unanswered while the second tap arrives;
    // with an instant answer the test could not show that the second tap is ignored.
    server().answer("POST", "/vlhb/" + std::string(DealDetailViewController::kShopPath), 200,
                    Json{{"shop", olderShop()}}.dump(), "application/json", hv::Seconds(0.3));
    auto page = open<DealDetailViewController>("grouponWares", Json{{"wares", olderWare()}});
    auto nav = page->navigationController();
    const auto before = nav->viewControllers().size();
    page->shopNameTapped();
    page->shopNameTapped();
    // The colour marks the name as busy: it is set by the tap and goes back to black once the shop
    // page has been opened.
    EXPECT_EQ(page->shopNameLabel()->textColor(), MixUtil::colorFromHexRGB("ff8004"));
    settle();
    EXPECT_EQ(sent(DealDetailViewController::kShopPath).size(), 1u);
    EXPECT_EQ(*sent(DealDetailViewController::kShopPath)[0].json(), (Json{{"id", 101}}));
    // Measured against the depth before the taps, so one page more is right however deep the stack
    // was to begin with.
    EXPECT_EQ(nav->viewControllers().size(), before + 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ShopDetailsViewController>(nav->topViewController()));
    EXPECT_EQ(page->shopNameLabel()->textColor(), hv::Color::black());
}

TEST_F(OlderMallPagesTest, WareToggleShowsItsBusyTextAndAddsThenRemoves) {
    loginAs("A0001");
    // Starts out not saved, so here the first tap adds and the second removes, the reverse of the
    // shop page's test.
    answer(FavoriteToggle::kCheckPath, {{"saveSate", false}});
    answer(FavoriteToggle::kAddPath, {{"success", true}});
    answer(FavoriteToggle::kRemovePath, {{"success", true}});
    auto page = open<DealDetailViewController>("grouponWares", Json{{"wares", olderWare()}});
    EXPECT_EQ(*sent(FavoriteToggle::kCheckPath)[0].json(), (Json{{"sourceId", 3001}, {"type", "B"}}));
    ASSERT_TRUE(driver().tap("收藏").ok);
    EXPECT_FALSE(page->favorite().button()->isEnabled());  // one toggle at a time
    // Read before settling, while the request is still under way; afterwards the result message is
    // what counts.
    EXPECT_TRUE(says("提交中。。。"));
    settle();
    EXPECT_TRUE(says("收藏成功！"));
    ASSERT_TRUE(driver().tap("收藏").ok);
    settle();
    EXPECT_TRUE(says("已取消收藏！"));
    EXPECT_FALSE(page->favorite().saved());
}

// ---- rows ----

TEST_F(OlderMallPagesTest, StarsAreRedrawnOnEveryFill) {
    // One holder serves all the cases on purpose. If a fill did not clear the one before it, the
    // second case would find 4 + 2 = 6 stars instead of 2.
    hv::View holder(hv::Rect(0, 0, 60, 14));
    // Whole stars only, from none to five: 0.5 gives none, 3.7 gives three, a huge grade stops at
    // five, and a missing grade draws nothing.
    struct Case { std::optional<double> grade; std::size_t stars; } cases[] = {
        {4.6, 4}, {2.0, 2}, {0.5, 0}, {std::nullopt, 0}, {1e9, 5}, {3.7, 3},
    };
    for (const auto& c : cases) {
        GradeStars::show(holder, c.grade);
        EXPECT_EQ(starsIn(holder), c.stars) << c.grade.value_or(-1);
    }
    // The last case left three stars. The third starts at 2 x 10 = 20, and a star 10 high in a
    // holder 14 high sits 2 from the top.
    EXPECT_EQ(holder.subviews()[2]->frame(), hv::Rect(20, 2, 10, 10));
}

TEST_F(OlderMallPagesTest, DealRowPaintsThePreferentialNumberRedAndStrikesTheFormerPrice) {
    DealRow row;
    row.setWaresPrefPrice(12.5);
    row.setWaresOldPrice(30);
    const auto& pref = *row.waresPrefPriceLabel()->attributedText();
    EXPECT_EQ(pref.text(), "12.5元");
    // Positions 0 to 3 are the characters of 12.5. The unit at position 4 must have no colour set,
    // so it keeps the label's own.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(pref.attributesAt(i).color, hv::Color::red()) << i;
    EXPECT_FALSE(pref.attributesAt(4).color);
    const auto& old = *row.waresOldPriceLabel()->attributedText();
    EXPECT_EQ(old.text(), "30元");
    EXPECT_TRUE(old.attributesAt(0).strikethrough && old.attributesAt(2).strikethrough);
}

TEST_F(OlderMallPagesTest, PicturesNamedAlikeInDifferentFoldersKeepTheirOwnFiles) {
    // Both addresses end in x.jpg. A cache file named after that last part alone would let one
    // ware's picture overwrite or stand in for the other's.
    auto a = RowPicture::cacheFileOf("http://127.0.0.1:1/vlhb/resources/download/a/x.jpg");
    auto b = RowPicture::cacheFileOf("http://127.0.0.1:1/vlhb/resources/download/b/x.jpg");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_FALSE(RowPicture::cacheFileOf(""));
    // An address that climbs with dots gets no cache file, as a path built from it could lead out
    // of the cache folder.
    EXPECT_FALSE(RowPicture::cacheFileOf("http://host/../../etc/passwd"));
}

TEST_F(OlderMallPagesTest, ARowShowsOnlyThePictureOfWhatItShowsNow) {
    setNetwork(2);
    const std::string base = AppDelegate::shared().baseUrlStr;
    const std::string slow = base + "resources/download/a/x.jpg", cached = base + "resources/download/b/x.jpg";
    // Slow enough that this download is still running when the row is given its second picture.
    server().answer("GET", "/vlhb/resources/download/a/x.jpg", 200, olderRowPng('L'), "image/png", hv::Seconds(0.3));
    auto cachedFile = RowPicture::cacheFileOf(cached);
    ASSERT_TRUE(cachedFile);
    std::filesystem::create_directories(std::filesystem::path(*cachedFile).parent_path());
    // Put on disk beforehand, so the second picture needs no request. The stream is a temporary
    // and closes at the end of the statement, which leaves the file complete before the row reads
    // it.
    std::ofstream(*cachedFile, std::ios::binary) << olderRowPng('K');

    auto row = std::make_shared<DealRow>();
    row->setImageUrl(slow);  // an earlier fill's download is under way
    row->setImageUrl(cached);
    settle();
    // Proves that the earlier download really started; without it the check below would pass for a
    // row that had nothing to mix up. Settling lets its late answer arrive, and the row must drop
    // it.
    EXPECT_EQ(sent("resources/download/a/x.jpg").size(), 1u);
    ASSERT_TRUE(row->coverImageView()->image());
    EXPECT_EQ(row->coverImageView()->image()->path(), *cachedFile);
}

TEST_F(OlderMallPagesTest, PictureSavingOffWifiFetchesNothing) {
    AppDelegate::shared().noImage = true;
    // The same kind of fill did fetch with network 2 in the test above; here noImage together with
    // network 1 must hold it back and leave the placeholder.
    setNetwork(1);
    auto row = std::make_shared<DealRow>();
    row->setImageUrl(AppDelegate::shared().baseUrlStr + "resources/download/c/y.jpg");
    settle();
    EXPECT_EQ(sent("resources/download/c/y.jpg").size(), 0u);
    EXPECT_EQ(row->coverImageView()->image()->name(), "placeholder");
    // The flag lives on the shared delegate and would otherwise reach later tests. The checks
    // above are EXPECTs, so a failed one does not skip this line.
    AppDelegate::shared().noImage = false;
}

}  // namespace
