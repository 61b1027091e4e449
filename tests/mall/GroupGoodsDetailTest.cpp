/*
 * Covers the page of a group purchase, from its figures and deadline to the deposit order and the
 * cached description. The opener's record and the server's answer are set apart from each other,
 * so a test can tell which of them a shown value came from. A deposit runs from the button through
 * the panel that tilts up, where attributes and quantity are chosen, to one order and the payment
 * code page. Panel moves need the test clock advanced, and answers must be in place before the
 * page or the order asks for them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "account/LoginViewController.h"
#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/CampusCalendar.h"
#include "core/ServerDate.h"
#include "mall/goods/DepositChooserView.h"
#include "mall/goods/GroupGoodsDetailViewController.h"
#include "mall/goods/GroupGoodsFigures.h"
#include "mall/order/PaymentCodeViewController.h"
#include "mall/records/GroupGoods.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "ui/controls/StepperField.h"
#include "ui/menus/TiltingPanelPresenter.h"

namespace {

using hv::Json;

constexpr const char* kItem = "grouponNau/Group_queryGroupItemInfo.action";
constexpr const char* kAttributes = "grouponNau/Group_queryAttributeInfo.action";
constexpr const char* kOrder = "grouponAu/Group_insertNewOrder.action";

// Builds one attribute as the server sends it: its id stands on the attribute and again on each of
// its values.
Json attribute(long long id, const std::string& name, std::vector<std::string> values) {
    Json list = Json::array();
    for (auto& v : values) list.push_back(Json{{"groupAttributeId", id}, {"attributeValue", v}});
    return Json{{"groupAttributeId", id}, {"groupGoodsId", 500}, {"attTypeName", name}, {"groupAttributeValue", list}};
}

class GroupGoodsDetailTest : public hv::test::AppFixture {
protected:
    GroupGoodsDetailTest() {
        // Cached files are as old as the files on disk say: the clock reads the real day.
        clock().setWallNow(std::chrono::system_clock::now());
        // Defaults for an ordinary purchase. A test that needs something else answers the same
        // path again before it opens the page.
        answerItem(goods());
        answerAttributes({attribute(9001, "顏色", {"紅", "藍"}), attribute(9002, "容量", {"350ml", "500ml"})});
        answer(kOrder, Json{{"orderInfo", {{"paymentNo", "P001"}, {"state", "1"}}}});
    }

    // Goods whose deadline lies `secondsLeft` ahead of the test clock, written as the
    // server writes it: the campus's wall clock.
    static Json goods(double secondsLeft = 2 * 86400 + 5 * 3600) {
        // The figures are chosen for easy results: 12 of 30 sold is a rate of 40.0%, and the
        // default deadline of two days and five hours shows as two days.
        return Json{{"groupGoodsId", 500},
                    {"goodsName", "保溫杯"},
                    {"goodsOldPrice", 199},
                    {"targetPrice", 149},
                    {"targetPerson", 30},
                    {"saleNum", 12},
                    {"downPayment", 9.9},
                    {"goodsExpireDate", CampusCalendar::text(hv::Date::now().dateByAddingTimeInterval(secondsLeft), ServerDate::kPattern)},
                    {"imgInfos", Json::array({{{"imgInfoId", 1}, {"imgUrl", "upload/mall/goods/1.jpg"}}})}};
    }
    // The server wraps even a single item in a list.
    void answerItem(const Json& record) { answer(kItem, Json{{"groupGoods", Json::array({record})}}); }
    void answerAttributes(Json attributes) {
        answer(kAttributes, Json{{"groupGoods", Json::array({{{"groupGoodsId", 500}, {"groupAttribute", attributes}}})}});
    }

    // The record is what the opener knew; the page still asks the server for the item. A test that
    // changes a figure the server decides must pass the record to answerItem too.
    std::shared_ptr<GroupGoodsDetailViewController> open(const Json& record) {
        auto vc = Navigator::make<GroupGoodsDetailViewController>("Groupon", GroupGoodsDetailViewController::kIdentifier,
                                                                  Json{{"groupGoods", record}});
        EXPECT_TRUE(vc);
        window = show(vc);
        settle();
        return vc;
    }
    // The deposit button, then the two 0.3 s steps of the panel.
    void openChooser() {
        ASSERT_TRUE(driver().tap(GroupGoodsDetailViewController::kDepositTitle).ok) << driver().screen();
        clock().advance(hv::Seconds(0.7));
        settle();
    }
    std::string textOf(const std::string& identifier) { return driver().find<hv::Label>(identifier)->text(); }
    hv::ViewController* top(GroupGoodsDetailViewController& vc) { return vc.navigationController()->topViewController().get(); }
    // Takes the order out of its orderInfo wrapper. An index with no order gives a null value, so
    // the comparison fails without reading past the end.
    Json sentOrder(std::size_t index = 0) {
        auto orders = sent(kOrder);
        return orders.size() > index ? orders[index].json().value_or(Json())["orderInfo"] : Json();
    }
    // Reads the raw bytes, so the cached file can be compared exactly. A file that cannot be
    // opened gives an empty string.
    static std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::shared_ptr<hv::Window> window;
};

TEST(GroupGoodsFigures, TheRateAndTheTimeLeftInTheirLargestUnit) {
    struct Rate {
        std::optional<double> sold, target;
        const char* shown;
    };
    // One third is cut to one decimal, 33.3%. A missing sale count is read as 0, but a target of 0
    // or none gives no text, since there is no rate without something to divide by.
    for (const Rate& c : {Rate{12, 30, "40.0%"}, Rate{30, 40, "75.0%"}, Rate{1, 3, "33.3%"}, Rate{std::nullopt, 30, "0.0%"},
                          Rate{5, 0, ""}, Rate{5, std::nullopt, ""}}) {
        GroupGoods goods;
        goods.saleNum = c.sold;
        goods.targetPerson = c.target;
        EXPECT_EQ(GroupGoodsFigures::rateText(goods), c.shown);
    }
    // A fixed moment keeps the cases independent of the day the test runs.
    const hv::Date now = hv::Date::fromTimeIntervalSince1970(1767225600);
    struct Left {
        double seconds;
        const char* shown;
    };
    // Only the largest unit is shown and the rest is cut: 5 hours 59 minutes is 5 hours, not 6.
    // Exactly 86400 seconds already counts as a day, and a deadline that has passed stops at 0
    // seconds.
    for (const Left& c : {Left{2 * 86400 + 5 * 3600, "2天"}, Left{86400, "1天"}, Left{5 * 3600 + 59 * 60, "5小時"},
                          Left{59 * 60 + 59, "59分鐘"}, Left{59, "59秒"}, Left{0, "0秒"}, Left{-3600, "0秒"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(GroupGoodsFigures::timeLeftText(ServerDate(now.dateByAddingTimeInterval(c.seconds)), ServerDate(now)), c.shown);
    }
    EXPECT_EQ(GroupGoodsFigures::timeLeftText(ServerDate(""), ServerDate(now)), "0秒");
}

TEST_F(GroupGoodsDetailTest, ShowsTheItemTheServerDescribesUnderTheOpenersName) {
    // The answer differs from the opener's record in the name alone, so finding the opener's name
    // and not this one shows which source wins.
    Json reply = goods();
    reply["goodsName"] = "另一個名字";
    answerItem(reply);
    open(goods());
    const std::string screen = driver().screen();
    // Each figure and each price reads with its caption, though they stand apart, and the
    // caption is not read a second time on its own.
    for (const char* shown : {"保溫杯", "目標人數: 30人", "達成率: 40.0%", "剩餘時間: 2天", "當前價格: 199元 · 目標價格: 149元",
                              "請於截止日期結束之前預定"})
        EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
    for (const std::string caption : {"目標人數", "達成率", "剩餘時間", "當前價格", "目標價格"}) {
        const auto first = screen.find(caption);
        // Searches on from behind the first hit, so a second reading of the same caption anywhere
        // on the screen fails.
        EXPECT_EQ(screen.find(caption, first + caption.size()), std::string::npos) << caption << "\n" << screen;
    }
    EXPECT_EQ(screen.find("另一個名字"), std::string::npos);
    const std::string deadline = ServerDate(hv::jsonText(goods(), "goodsExpireDate")).shown("yyyy年MM月dd日 HH:mm");
    EXPECT_NE(screen.find(deadline), std::string::npos);
    for (const char* path : {kItem, kAttributes}) {
        // One request for the item and one for its attributes, both asking by the same id.
        ASSERT_EQ(sent(path).size(), 1u) << path;
        EXPECT_EQ(sent(path)[0].json().value_or(Json()), (Json{{"groupGoodsId", 500}}));
        EXPECT_FALSE(sent(path)[0].header("token"));
    }
}

// The deadline is the campus's wall clock: three quarters of an hour left there are three
// quarters of an hour on a device in any zone.
TEST_F(GroupGoodsDetailTest, TheTimeLeftIsCountedFromTheCampusClockInAnyZone) {
    hv::test::onEachPickingDevice(clock(), "2026-12-31", [&](const hv::test::DeviceMoment&) {
        // Built inside the callback because the deadline is counted from the clock as each device
        // has it; a record made outside would belong to another moment.
        const Json record = goods(45 * 60);
        answerItem(record);
        open(record);
        EXPECT_NE(driver().screen().find("30人 · 剩餘時間: 45分鐘"), std::string::npos) << driver().screen();
    });
}

TEST_F(GroupGoodsDetailTest, APassedDeadlineShowsNoNegativeTimeAndNoTargetShowsNoRate) {
    Json record = goods(-7200);
    // The sale count stays at 12, so dividing by this target would give infinity; the checks for
    // "%" and "inf" catch that.
    record["targetPerson"] = 0;
    answerItem(record);
    open(record);
    const std::string screen = driver().screen();
    EXPECT_NE(screen.find("0秒"), std::string::npos) << screen;
    // Looks for a minus sign anywhere on the screen, which works because the deadline is written
    // without hyphens.
    EXPECT_EQ(screen.find("-"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("%"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("inf"), std::string::npos) << screen;
}

TEST_F(GroupGoodsDetailTest, TheDepositOrderTakesOneValuePerAttributeAndEndsOnThePaymentCode) {
    loginAs("A0002");
    auto vc = open(goods());
    ASSERT_NO_FATAL_FAILURE(openChooser());
    auto& chooser = *vc->popView();
    EXPECT_EQ(chooser.priceLabel()->text(), "9.9元");
    EXPECT_EQ(vc->presenter()->state(), TiltingPanelPresenter::State::Up);
    EXPECT_FALSE(vc->presenter()->pageTransform().isIdentity());

    // There are two attributes. Confirming with none chosen brings the hint, and with only the
    // colour chosen it still sends nothing.
    ASSERT_TRUE(driver().tap("確認支付").ok);
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"請選擇商品屬性！"});
    ASSERT_TRUE(driver().tap("紅").ok);
    ASSERT_TRUE(driver().tap("確認支付").ok);
    settle();
    EXPECT_TRUE(sent(kOrder).empty());

    ASSERT_TRUE(driver().tap("500ml").ok);
    // The field starts at 1, so two taps on plus make the 3 checked below.
    ASSERT_TRUE(driver().tap(chooser.quantityField()->addBtn()).ok);
    ASSERT_TRUE(driver().tap(chooser.quantityField()->addBtn()).ok);
    EXPECT_EQ(chooser.quantityField()->showField()->text(), "3");
    ASSERT_TRUE(driver().tap("確認支付").ok);
    // One tap, one order: the button is off until the answer is in.
    EXPECT_FALSE(driver().tap("確認支付").ok);
    settle();
    ASSERT_EQ(sent(kOrder).size(), 1u);
    EXPECT_EQ(sent(kOrder)[0].header("token"), "test-token");
    // Three deposits of 9.9 make 29.70, always written with two decimals here. Price, quantity and
    // even the item's id go as text, while the ids inside the attribute list stay numbers.
    Json order = sentOrder();
    EXPECT_EQ(order["sourceId"], "500");
    EXPECT_EQ(order["waresName"], "保溫杯");
    EXPECT_EQ(order["specDesc"], "");
    EXPECT_EQ(order["singlePrice"], "9.9");
    EXPECT_EQ(order["quantity"], "3");
    EXPECT_EQ(order["totalPrice"], "29.70");
    EXPECT_EQ(order["groupOrderAttr"],
              Json::parse(R"([{"groupAttributeId":9001,"groupGoodsId":500,"attTypeName":"顏色","attributeValue":"紅"},
                              {"groupAttributeId":9002,"groupGoodsId":500,"attTypeName":"容量","attributeValue":"500ml"}])"));

    auto* payment = dynamic_cast<PaymentCodeViewController*>(top(*vc));
    ASSERT_TRUE(payment) << driver().screen();
    EXPECT_NE(driver().screen().find("消費碼：P001"), std::string::npos);
    // The panel needs its two steps to come down after the payment page has opened; only then is
    // the chooser off the view and the page's tilt undone.
    clock().advance(hv::Seconds(0.7));
    settle();
    EXPECT_FALSE(chooser.superview());
    EXPECT_TRUE(vc->presenter()->pageTransform().isIdentity());
}

TEST_F(GroupGoodsDetailTest, QuantitiesAreWholeNumbersFromOneAndTheTotalIsExact) {
    loginAs("A0002");
    Json record = goods();
    // Only the opener's record gets this price, while the server still answers 9.9. The totals
    // below therefore show that the deposit follows the opener.
    record["downPayment"] = 100;
    // With attributes on offer the confirm button would ask for a choice, and no order would go
    // out.
    answerAttributes(Json::array());
    auto vc = open(record);
    struct Case {
        const char* typed;
        int minus, plus;
        const char* quantity;
        const char* total;
    };
    // What cannot be used as a quantity is read as 1: "-5" and one plus make 2, and "abc" stays 1.
    // From 1 the minus button can be tapped but goes no lower. "7" less two is 5, at 100 each
    // 500.00.
    for (const Case& c : {Case{"1", 1, 0, "1", "100.00"}, Case{"abc", 0, 0, "1", "100.00"}, Case{"三", 1, 0, "1", "100.00"},
                          Case{"0", 0, 0, "1", "100.00"}, Case{"-5", 0, 1, "2", "200.00"}, Case{"7", 2, 0, "5", "500.00"}}) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(openChooser());
        auto stepper = vc->popView()->quantityField();
        ASSERT_TRUE(driver().clear(stepper->showField()).ok);
        ASSERT_TRUE(driver().type(stepper->showField(), c.typed).ok);
        for (int i = 0; i < c.minus; ++i) ASSERT_TRUE(driver().tap(stepper->minusBtn()).ok);
        for (int i = 0; i < c.plus; ++i) ASSERT_TRUE(driver().tap(stepper->addBtn()).ok);
        // Orders of earlier cases stay in the record, so the count before the tap is also the
        // index of the new order.
        const std::size_t before = sent(kOrder).size();
        ASSERT_TRUE(driver().tap("確認支付").ok);
        settle();
        ASSERT_EQ(sent(kOrder).size(), before + 1);
        EXPECT_EQ(sentOrder(before)["quantity"], c.quantity);
        EXPECT_EQ(sentOrder(before)["totalPrice"], c.total);
        // Goods without attributes send an empty list.
        EXPECT_EQ(sentOrder(before)["groupOrderAttr"], Json::array());
        // Back from the payment page to the same goods page. The panel must be fully down before
        // the next case opens it again.
        driver().goBack();
        clock().advance(hv::Seconds(0.7));
        settle();
    }
    // Cents stay exact where single precision would lose one.
    record["downPayment"] = 1234567.89;
    auto dear = open(record);
    ASSERT_NO_FATAL_FAILURE(openChooser());
    ASSERT_TRUE(driver().tap("確認支付").ok);
    settle();
    EXPECT_EQ(sent(kOrder).back().json().value_or(Json())["orderInfo"]["totalPrice"], "1234567.89");
}

TEST_F(GroupGoodsDetailTest, AFailedOrderLeavesThePanelUpWithItsButtonOnAgain) {
    loginAs("A0002");
    answerAttributes(Json::array());
    // For this status the page shows the server's own message.
    answer(kOrder, Json{{"errormessage", "該團購已截止！"}}, 551);
    auto vc = open(goods());
    ASSERT_NO_FATAL_FAILURE(openChooser());
    ASSERT_TRUE(driver().tap("確認支付").ok);
    settle();
    EXPECT_NE(driver().screen().find("該團購已截止！"), std::string::npos) << driver().screen();
    // No payment page may open without an order, and the buyer must be able to try again with the
    // choices still up.
    EXPECT_EQ(top(*vc), vc.get());
    EXPECT_EQ(vc->presenter()->state(), TiltingPanelPresenter::State::Up);
    EXPECT_TRUE(vc->popView()->confirmButton()->isEnabled());
}

TEST_F(GroupGoodsDetailTest, ALoggedOutBuyerLogsInFirstAndTapsAgain) {
    auto vc = open(goods());
    // Not through openChooser, since the tap leads to the login and no panel comes up.
    ASSERT_TRUE(driver().tap(GroupGoodsDetailViewController::kDepositTitle).ok);
    settle();
    auto login = std::dynamic_pointer_cast<LoginViewController>(vc->navigationController()->topViewController());
    ASSERT_TRUE(login) << driver().screen();
    loginAs("A0002");
    // Plays the part of the login screen going back. The return alone must not raise the panel: it
    // stays down until the deposit button is tapped again.
    vc->backAndSkip(*login);
    settle();
    EXPECT_EQ(top(*vc), vc.get());
    EXPECT_EQ(vc->presenter()->state(), TiltingPanelPresenter::State::Down);
    ASSERT_NO_FATAL_FAILURE(openChooser());
    EXPECT_EQ(vc->presenter()->state(), TiltingPanelPresenter::State::Up);
}

TEST_F(GroupGoodsDetailTest, LeavingTakesThePanelDownAndEveryVisitReusesOneMask) {
    loginAs("A0002");
    auto vc = open(goods());
    ASSERT_NO_FATAL_FAILURE(openChooser());
    // Holding the pointer lets the later checks ask for this very mask and not just for one that
    // looks the same.
    auto mask = vc->presenter()->mask();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->alpha(), 0.5);
    // Any page pushed on top will do; what counts is that the goods page disappears with its panel
    // still up.
    Navigator::push(*vc, "Business", PaymentCodeViewController::kIdentifier);
    clock().advance(hv::Seconds(0.7));
    settle();
    EXPECT_FALSE(vc->popView()->superview());
    EXPECT_EQ(mask->alpha(), 0);
    // Goes back and leaves again three times. A page that added a mask on each appearance would
    // end up with several.
    for (int visit = 0; visit < 3; ++visit) {
        driver().goBack();
        settle();
        Navigator::push(*vc, "Business", PaymentCodeViewController::kIdentifier);
        settle();
    }
    std::size_t masks = 0;
    // Adds the result of the comparison, so each place the mask holds among the subviews counts as
    // one.
    for (const auto& sub : vc->view()->subviews()) masks += sub == mask;
    EXPECT_EQ(masks, 1u);
    EXPECT_EQ(vc->view()->subviews().size(), 3u);  // the scroll view, the bottom bar and the mask
}

TEST_F(GroupGoodsDetailTest, TheDescriptionIsCachedUnderItsWholePathAndOpensNothing) {
    // The link and the script are there to be stopped: the page's policy must rule scripts out,
    // and following the link must not navigate.
    const std::string page = "<p>杯身實拍</p><a href=\"http://elsewhere.example/\">外部</a><script>steal()</script>";
    server().answer("GET", "/vlhb/resources/download/upload/desc/cup/desc.html", 200, page, "text/html");
    // Both descriptions end in desc.html. A cache that used the bare file name would let one
    // overwrite the other.
    server().answer("GET", "/vlhb/resources/download/upload/desc/towel/desc.html", 200, "<p>毛巾</p>", "text/html");
    Json cup = goods();
    cup["descFileUrl"] = "upload/desc/cup/desc.html";
    auto vc = open(cup);
    auto& web = *vc->webView();
    EXPECT_FALSE(web.isHidden());
    EXPECT_NE(web.html().find("<p>杯身實拍</p>"), std::string::npos);
    EXPECT_NE(web.html().find("href=\"" + AppDelegate::shared().baseUrlStr + "resources/shopDesc.css\""), std::string::npos);
    EXPECT_NE(web.html().find("script-src 'none'"), std::string::npos);
    EXPECT_NE(web.html().find("<title>商品詳情</title>"), std::string::npos);
    // Taken before the link is tried, since loading the description may itself have counted as a
    // navigation.
    const auto navigations = web.navigations();
    ASSERT_FALSE(web.links().empty());
    EXPECT_FALSE(web.activateLink(0));
    EXPECT_EQ(web.navigations(), navigations);

    Json towel = goods();
    towel["descFileUrl"] = "upload/desc/towel/desc.html";
    auto second = open(towel);
    EXPECT_NE(second->webView()->html().find("<p>毛巾</p>"), std::string::npos);
    const std::string cache = AppDelegate::shared().cacheDirectory;
    // The file holds what the server sent; the stylesheet, policy and title are added around it
    // when it is shown.
    EXPECT_EQ(fileText(cache + "/upload/desc/cup/desc.html"), page);
    EXPECT_EQ(fileText(cache + "/upload/desc/towel/desc.html"), "<p>毛巾</p>");

    // Within seven days the cached copy is shown without a download; after them it is fetched again.
    clock().setWallNow(std::chrono::system_clock::now() + std::chrono::hours(24 * 6));
    auto again = open(cup);
    EXPECT_NE(again->webView()->html().find("杯身實拍"), std::string::npos);
    std::size_t downloads = 0;
    // The log also holds the towel and the item requests, so only this one path is counted.
    for (const auto& r : server().requests()) downloads += r.path == "/vlhb/resources/download/upload/desc/cup/desc.html";
    EXPECT_EQ(downloads, 1u);
    // Eight days from now, not eight more on top of the six. The copy is too old and a second
    // download must follow.
    clock().setWallNow(std::chrono::system_clock::now() + std::chrono::hours(24 * 8));
    open(cup);
    downloads = 0;
    for (const auto& r : server().requests()) downloads += r.path == "/vlhb/resources/download/upload/desc/cup/desc.html";
    EXPECT_EQ(downloads, 2u);
}

TEST_F(GroupGoodsDetailTest, WithoutADescriptionNoneShowsAndAFailedOneIsSaid) {
    auto vc = open(goods());
    EXPECT_TRUE(vc->webView()->isHidden());
    EXPECT_EQ(vc->mainScrollView()->contentSize().height, hv::Screen::mainSize().height - 40);

    Json missing = goods();
    // No answer is set for this file, so its download fails and the page has to say so.
    missing["descFileUrl"] = "upload/desc/gone.html";
    open(missing);
    EXPECT_NE(driver().screen().find("文件下載失敗！"), std::string::npos) << driver().screen();

    // Cut before the page opens. The file name is a new one, so no cached copy can explain why no
    // request is made.
    setNetwork(0);
    Json offline = goods();
    offline["descFileUrl"] = "upload/desc/offline.html";
    open(offline);
    for (const auto& r : server().requests()) EXPECT_NE(r.path, "/vlhb/resources/download/upload/desc/offline.html");
}

}  // namespace
