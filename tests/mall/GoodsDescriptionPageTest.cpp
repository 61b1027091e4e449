#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "mall/ware/GoodsDescriptionViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/WebView.h"
#include "tests/fixtures/AppFixture.h"

namespace {

using hv::Json;

// Stands in for the order confirmation.
class OrderConfirmationStandIn : public hv::ViewController {};

class GoodsDescriptionPageTest : public hv::test::AppFixture {
protected:
    GoodsDescriptionPageTest() {
        // Cached descriptions are aged by their file times on disk, so the test clock has to agree
        // with the real day.
        clock().setWallNow(std::chrono::system_clock::now());
    }
    std::shared_ptr<GoodsDescriptionViewController> open(const Json& values) {
        // The page needs a controller below it and a stack around it, since buying pushes the next
        // page there.
        auto nav = std::make_shared<hv::NavigationController>(std::make_shared<hv::ViewController>());
        window_ = show(nav);
        auto vc = Navigator::push<GoodsDescriptionViewController>(*nav->topViewController(), "Business", "GoodsDescVC", values);
        EXPECT_TRUE(vc);
        clock().advance(hv::Seconds(0.5));
        settle();
        return vc;
    }
    std::shared_ptr<hv::Window> window_;
};

TEST_F(GoodsDescriptionPageTest, AWareWithoutDescriptionSaysSoAndStillShowsItsDeadline) {
    // Without a descFileUrl there is nothing to fetch. The deadline is long past and must be shown
    // all the same.
    auto vc = open(Json{{"ware", {{"shopWaresId", 3002}, {"validDateEnd", "2016-12-31T18:30:00"}}}});
    EXPECT_NE(driver().screen().find("暫無數據"), std::string::npos) << driver().screen();
    EXPECT_EQ(vc->infoLab()->text(), "2016年12月31日 18:30");
    EXPECT_EQ(vc->detailLab()->text(), "請於截止日期結束之前購買");
}

TEST_F(GoodsDescriptionPageTest, TheDescriptionIsFetchedAndBuyHandsTheWareAndShopOn) {
    // The ware carries only the tail of this path; the page puts the download folder in front of
    // it.
    server().answer("GET", "/vlhb/resources/download/upload/desc/w/desc.html", 200, "<p>套餐實拍</p>", "text/html");
    Json handed;
    hv::Storyboard::registerController(
        "Business", "BuyActionTabVC", hv::Storyboard::ValuesFactory([&handed](const Json& values) {
            // Keeps the values for the checks below. The factory holds handed by reference, so it
            // may run only while this test's local is alive.
            handed = values;
            return std::make_shared<OrderConfirmationStandIn>();
        }));
    auto vc = open(Json{{"ware", {{"shopWaresId", 3001}, {"descFileUrl", "upload/desc/w/desc.html"}}},
                        {"shop", {{"shopInfoId", 101}, {"shopName", "北門家常菜館"}}}});
    settle();
    EXPECT_NE(driver().screen().find("套餐實拍"), std::string::npos) << driver().screen();
    auto tapped = driver().tap(GoodsDescriptionViewController::kBuyTitle);
    ASSERT_TRUE(tapped.ok) << tapped.message << "\n" << driver().screen();
    clock().advance(hv::Seconds(0.5));
    EXPECT_TRUE(std::dynamic_pointer_cast<OrderConfirmationStandIn>(vc->navigationController()->topViewController()));
    EXPECT_EQ(handed["ware"]["shopWaresId"], 3001);
    EXPECT_EQ(handed["shop"]["shopName"], "北門家常菜館");
}

TEST_F(GoodsDescriptionPageTest, OpenedForGroupGoodsItLoadsNothingAndBuyDoesNothing) {
    // Group goods in place of a ware: even their descFileUrl must cause no request, and with no
    // ware to hand on, the tap leaves the page where it is.
    auto vc = open(Json{{"groupGoods", {{"groupGoodsId", 500}, {"descFileUrl", "upload/desc/cup/desc.html"}}}});
    EXPECT_TRUE(vc->infoLab()->text().empty());
    ASSERT_TRUE(driver().tap(GoodsDescriptionViewController::kBuyTitle).ok);
    clock().advance(hv::Seconds(0.5));
    EXPECT_EQ(vc->navigationController()->topViewController().get(), vc.get());
    EXPECT_TRUE(server().requests().empty());
}

}  // namespace
