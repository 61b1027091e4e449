/*
 * Opens the shop page against prepared server answers and checks what it shows, what it asks for
 * and what its rows and icons open. The fixture's constructor registers the answers, open() hands
 * the page a shop, puts it in a window and lets the requests finish, and the tests then read
 * labels and tables or tap through the driver. The requests made are read back with sent(), so a
 * repeated question shows up as a higher count. A test that needs another answer registers it
 * before the request it is meant for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "core/Navigator.h"
#include "mall/goods/ShopPageViewController.h"
#include "mall/goods/WareRow.h"
#include "platform/core/Log.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/carousel/CarouselView.h"

namespace {

using hv::Json;
using hv::test::RecordedRequest;

// Header names are lowered before they are compared, so "Token" is found as "token". The name
// passed in is compared as it is and must therefore already be in lower case.
bool carries(const RecordedRequest& request, std::string name) {
    return std::any_of(request.headers.begin(), request.headers.end(), [&](const auto& h) {
        std::string key = h.first;
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return key == name;
    });
}

// This shop has no imgInfo. Since open() hands over this form by default, pictures can reach the
// carousel only through the server's answer, where the constructor adds them.
Json shopJson(const char* phone1 = "0755-28000001", const char* phone2 = "") {
    return Json{{"shopInfoId", 101}, {"shopName", "北門家常菜館"}, {"addressCounty", "龍華區"},
                {"addressDetail", "北門商業街12號"}, {"fiveStarGrade", 4.5}, {"telephone_1", phone1},
                {"telephone_2", phone2}};
}

// The second picture is the marked cover, so a ware built here has a cover that is not its first
// picture.
Json wareJson(long long id, const char* name) {
    return Json{{"shopWaresId", id},      {"shopInfoId", 101},   {"waresName", name},
                {"waresOldPrice", 128},   {"waresPrefPrice", 88.5}, {"saleNum", 326},
                {"imgInfoWares", Json::array({{{"imgUrl", "upload/w/1.jpg"}}, {{"imgUrl", "upload/w/2.jpg"}, {"isCoverImg", "Y"}}})}};
}

class ShopPageTest : public hv::test::AppFixture {
protected:
    // The answers have to stand before open() runs, because the page sends both requests as it
    // appears.
    ShopPageTest() {
        answerWares({wareJson(1, "雙人套餐"), wareJson(2, "午市套餐"), wareJson(3, "代金券")});
        Json full = shopJson();
        full["imgInfo"] = Json::array({{{"imgInfoId", 7}, {"imgUrl", "upload/s/1.jpg"}}, {{"imgInfoId", 8}, {"imgUrl", "upload/s/2.jpg"}}});
        answer(ShopPageViewController::kShopPath, Json{{"shopInfo", full}});
    }
    // The list of visible sheets is static and outlives the page, and the telephone test expects
    // exactly one entry in it.
    ~ShopPageTest() override { hv::ActionSheet::dismissAllForTesting(); }

    void answerWares(std::vector<Json> wares) {
        answer(ShopPageViewController::kWaresPath, Json{{"shopWaresList", Json(std::move(wares))}});
    }
    // Returns after settle(), so callers see the page with its answers applied. A second call
    // replaces window_ and with it the hold on the window shown before.
    std::shared_ptr<ShopPageViewController> open(const Json& shop = shopJson()) {
        auto vc = Navigator::make<ShopPageViewController>("Business", "ShopInfoCon", Json{{"shop", shop}});
        EXPECT_TRUE(vc);
        window_ = show(vc);
        settle();
        return vc;
    }
    // Section 1, row 0 is the outer row that contains the whole inner wares table; its height has
    // to match the inner rows added together.
    static double outerWaresRow(ShopPageViewController& vc) {
        return vc.tableView()->rectForRowAtIndexPath({1, 0}).height();
    }
    std::shared_ptr<hv::Window> window_;
};

TEST_F(ShopPageTest, ShowsTheShopAndAsksItsDataAndWaresWithoutLoginHeaders) {
    loginAs("A0001");
    auto vc = open();
    EXPECT_EQ(vc->shopNameLabel()->text(), "北門家常菜館");
    EXPECT_EQ(vc->addressLabel()->text(), "龍華區北門商業街12號");
    EXPECT_EQ(vc->starLabel()->text(), "4.5分");
    // The picture row takes a third of a screen 667 points high, about 222.3.
    EXPECT_EQ(vc->tableView()->rectForRowAtIndexPath({0, 0}).height(), 667.0 / 3);
    EXPECT_NE(driver().screen().find("優惠商品"), std::string::npos);

    auto wares = sent(ShopPageViewController::kWaresPath);
    auto shop = sent(ShopPageViewController::kShopPath);
    ASSERT_EQ(wares.size(), 1u);
    ASSERT_EQ(shop.size(), 1u);
    // The same shop id travels under two names: the wares request calls it shopInfoId, the shop
    // request calls it id.
    EXPECT_EQ(*wares[0].json(), (Json{{"shopInfoId", 101}}));
    EXPECT_EQ(*shop[0].json(), (Json{{"id", 101}}));
    // The account is logged in, so the absence of these headers comes from the requests themselves
    // and not from a missing token.
    for (const auto& r : {wares[0], shop[0]}) {
        EXPECT_FALSE(carries(r, "token"));
        EXPECT_FALSE(carries(r, "x-requested-with"));
    }
    // The carousel takes the shop's pictures in order, with their ids.
    ASSERT_EQ(vc->imageFrame()->items().size(), 2u);
    // The picture id arrives as the number 8 and is held by the carousel as text.
    EXPECT_EQ(vc->imageFrame()->items()[1].uniqueId, "8");
    EXPECT_NE(vc->imageFrame()->items()[1].image.find("resources/download/upload/s/2.jpg"), std::string::npos);
}

TEST_F(ShopPageTest, TheWaresRowTakesTheHeightOfItsWares) {
    struct Case {
        const char* name;
        Json answer;
        double outer;
        std::size_t rows;
    };
    // Three wares of 70 points each give 3 * 70 = 210. With an empty list, or without the key at
    // all, one 44 point row with a notice takes their place, so the inner table still has one row.
    for (const Case& c : {Case{"three", Json{{"shopWaresList", Json::array({wareJson(1, "甲"), wareJson(2, "乙"), wareJson(3, "丙")})}}, 210, 3},
                          Case{"none", Json{{"shopWaresList", Json::array()}}, 44, 1},
                          Case{"no key", Json::object(), 44, 1}}) {
        SCOPED_TRACE(c.name);
        answer(ShopPageViewController::kWaresPath, c.answer);
        auto vc = open();
        EXPECT_EQ(outerWaresRow(*vc), c.outer);
        auto& inner = *vc->waresTableView();
        EXPECT_EQ(inner.tag(), ShopPageViewController::kWaresTableTag);
        ASSERT_EQ(inner.numberOfRowsInSection(0), c.rows);
        // Both the inner and the outer height are checked: if they drifted apart, rows would be
        // cut off or a gap would show below them.
        EXPECT_EQ(inner.rectForRowAtIndexPath({0, 0}).height(), c.outer == 44 ? 44 : 70);
        if (c.outer == 44) {
            EXPECT_NE(driver().screen().find("暫無記錄"), std::string::npos);
            // The empty row opens nothing.
            driver().tapRow(vc->waresTableView(), 0, 0);
            settle();
            // One controller on the stack means the tap pushed nothing.
            EXPECT_EQ(vc->navigationController()->viewControllers().size(), 1u);
        }
    }
}

TEST_F(ShopPageTest, AWareRowShowsItsPricesSalesAndCover) {
    auto vc = open();
    // The cast gives null for a cell of another class, such as the row of an empty table, so it is
    // asserted before the labels are read.
    auto row = std::dynamic_pointer_cast<WareRow>(vc->waresTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->wareNameLabel()->text(), "雙人套餐");
    // Prices are written without padding: 88.5 stays "¥88.5" and 128 becomes "¥128", with no
    // trailing zeros.
    EXPECT_EQ(row->waresPrefPriceLabel()->text(), "¥88.5");
    EXPECT_EQ(row->saleNumLabel()->text(), "已售326");
    // The old price is set as attributed text, which may be absent, so its presence is asserted
    // before it is dereferenced.
    ASSERT_TRUE(row->waresOldPriceLabel()->attributedText());
    EXPECT_EQ(row->waresOldPriceLabel()->attributedText()->text(), "¥128");
}

TEST_F(ShopPageTest, ComingBackAsksAgainAndRebuildsTheRatingOnce) {
    auto vc = open();
    auto other = std::make_shared<hv::ViewController>();
    // Pushing any page and going back makes the shop page appear a second time, which is what
    // triggers the new requests.
    vc->navigationController()->pushViewController(other, false);
    settle();
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    // One request from the first appearance and one from the return.
    EXPECT_EQ(sent(ShopPageViewController::kWaresPath).size(), 2u);
    EXPECT_EQ(sent(ShopPageViewController::kShopPath).size(), 2u);
    // The rating is drawn again on each of the two appearances. A second subview here would mean
    // that the old stars were left under the new ones.
    EXPECT_EQ(vc->starView()->subviews().size(), 1u);
}

TEST_F(ShopPageTest, AFailedRequestKeepsTheWaresAndOpensNoLogin) {
    auto vc = open();
    // The failures are registered after open(), so the page already holds three wares and two
    // pictures that it could lose.
    answer(ShopPageViewController::kWaresPath, Json{{"errormessage", "查詢失敗"}}, 551);
    answer(ShopPageViewController::kShopPath, Json{{"errormessage", "查詢失敗"}}, 550);
    // Calling the appearance hook directly repeats the requests without a push and a return.
    vc->viewWillAppear(false);
    settle();
    EXPECT_EQ(vc->waresTableView()->numberOfRowsInSection(0), 3u);
    EXPECT_EQ(vc->imageFrame()->items().size(), 2u);
    EXPECT_EQ(vc->navigationController()->viewControllers().size(), 1u);
}

// The telephone icon offers every number the shop has that can be dialled; the chosen
// one is dialled, the cancel button dials nothing.
TEST_F(ShopPageTest, TheTelephoneIconOffersTheShopsNumbers) {
    // The numbers are offered as the shop wrote them, while the dialled address is the cleaned
    // form; the two are therefore listed separately.
    struct Case {
        const char* phone1;
        const char* phone2;
        std::vector<std::string> offered;
        std::string dialled;  // of the first number offered
    };
    std::vector<std::string> notices;
    hv::Log::setNoticeSink([&](std::string_view text) { notices.emplace_back(text); });
    for (const Case& c : {Case{"0755-28000001", "", {"0755-28000001"}, "tel://0755-28000001"},
                          Case{"0755-28000001", "+86 755 2800", {"0755-28000001", "+86 755 2800"}, "tel://0755-28000001"},
                          Case{"", "0755 2800 0033", {"0755 2800 0033"}, "tel://075528000033"},
                          Case{"", "", {}, ""},
                          Case{"0755;reboot", "tel:123", {}, ""}}) {
        SCOPED_TRACE(std::string(c.phone1) + "|" + c.phone2);
        Json shop = shopJson(c.phone1, c.phone2);
        // The handed over shop and the server's answer carry the same numbers, so the result does
        // not depend on which of them the page reads.
        answer(ShopPageViewController::kShopPath, Json{{"shopInfo", shop}});
        auto vc = open(shop);
        const auto& opened = hv::Application::shared().openedURLs();
        // The opened addresses belong to the shared application and pile up over the cases, so
        // each case compares with the count it started from. The variable opened is a reference
        // and sees later additions.
        const std::size_t before = opened.size();
        ASSERT_TRUE(driver().tap(hv::Driver::Target(vc->phoneImage())).ok);
        auto sheets = hv::ActionSheet::visibleSheets();
        ASSERT_EQ(sheets.size(), 1u);
        auto& sheet = *sheets[0];
        EXPECT_EQ(sheet.title(), "撥打電話");
        std::vector<std::string> buttons;
        // The cancel button counts among the sheet's buttons and is told apart by its index.
        for (int i = 0; i < sheet.numberOfButtons(); ++i)
            if (i != sheet.cancelButtonIndex()) buttons.push_back(sheet.buttonTitleAtIndex(i));
        EXPECT_EQ(buttons, c.offered);
        EXPECT_EQ(sheet.buttonTitleAtIndex(sheet.cancelButtonIndex()), "取消");
        if (c.offered.empty()) {
            // The sheet comes up even with no number to offer, holding just the cancel button.
            ASSERT_TRUE(driver().tapAlertButton("取消").ok);
            EXPECT_EQ(opened.size(), before);
            continue;
        }
        ASSERT_TRUE(driver().tapAlertButton(c.offered[0]).ok);
        ASSERT_EQ(opened.size(), before + 1);
        EXPECT_EQ(opened.back(), c.dialled);
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices.back(), "dialling " + c.dialled.substr(6));
    }
    // The sink refers to the local list of notices, which ends with this body.
    hv::Log::setNoticeSink({});
}

TEST_F(ShopPageTest, TheCouponRowOpensTheShopsCouponsWithTheShop) {
    auto vc = open();
    ASSERT_TRUE(driver().tap("領取優惠券").ok);
    settle();
    auto& stack = vc->navigationController()->viewControllers();
    // The shop page stays at the bottom and the coupon page lies on top of it.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack.back()->title(), "優惠券");
}

}  // namespace
