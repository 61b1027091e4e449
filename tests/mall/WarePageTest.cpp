/*
 * Follows a ware from its page to the quantity panel, the order and the payment code. The fixture
 * registers a ware and a successful order, open() pushes the page onto a navigation stack, and
 * openPanel() taps the buy button, which needs a logged in account to bring up the panel.
 * Quantities are entered through the stepper or its field, and the order is then read back from
 * the recorded request. The clock is moved by hand, so a step that involves a transition advances
 * it before settling.
 */
#include <gtest/gtest.h>

#include "account/LoginViewController.h"
#include "core/Navigator.h"
#include "mall/order/PaymentCodeViewController.h"
#include "mall/ware/CommentRow.h"
#include "mall/ware/QuantityPanelViewController.h"
#include "mall/ware/WareCommentsViewController.h"
#include "mall/ware/WarePageViewController.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/controls/StepperField.h"

namespace {

using hv::Json;
constexpr const char* kWareQuery = WarePageViewController::kWarePath;
constexpr const char* kWareOrder = WarePageViewController::kOrderPath;

// Item names are built from the set's name and a number from 1, so "熱菜" with three items ends in
// "熱菜菜3" and each item can be looked for on the screen.
Json setMenuOf(const std::string& name, int items) {
    Json details = Json::array();
    for (int i = 0; i < items; ++i)
        details.push_back(Json{{"setDetailsName", name + "菜" + std::to_string(i + 1)}, {"quantity", 1}, {"unit", "份"},
                               {"waresPrice", 38}});
    return Json{{"setTypeName", name}, {"details", details}};
}

// An empty reply leaves the key out, so the comment reads as one that has not been answered.
Json wareComment(const std::string& text, const std::string& reply = "") {
    Json c{{"waresCommetsId", 1}, {"userNo", "A0005"}, {"fiveStarGrade", 4}, {"commentContent", text},
           {"createDate", "2026-11-28T09:05:00"}};
    if (!reply.empty()) c["reply"] = reply;
    return c;
}

// The default price has a half in it so that the page's short form, 12.5, differs from the two
// decimals of the total, 12.50.
Json wareRecord(double price = 12.5) {
    return Json{{"shopWaresId", 3001},
                {"shopInfoId", 101},
                {"waresName", "家常雙人套餐"},
                {"waresPrefPrice", price},
                {"waresOldPrice", 20},
                {"saleNum", 326},
                {"fiveStarGrade", 4.5},
                {"validDateStart", "2016-05-01T00:00:00"},
                {"validDateEnd", "2016-12-31T18:30:00"},
                {"consumeDateDesc", "每日11:00-21:00"},
                {"usageRule", "每桌限用一張"},
                {"types", Json::array({setMenuOf("熱菜", 3), setMenuOf("主食", 1)})},
                {"waresCommets", Json::array({wareComment("菜量很足，兩個人吃得很飽。")})}};
}

Json wareShop() {
    return Json{{"shopInfoId", 101}, {"shopName", "北門家常菜館"}, {"addressCounty", "龍華區"},
                {"addressDetail", "北門商業街12號"}, {"telephone_1", "0755-28000001"}};
}

class WarePageTest : public hv::test::AppFixture {
protected:
    // Both answers can be replaced later by a test; the order is answered with the payment number
    // that the code page must show in the end.
    WarePageTest() {
        answerWare(wareRecord());
        answer(kWareOrder, Json{{"orderInfo", {{"paymentNo", "W800001"}, {"state", "1"}}}});
    }
    // The screen size is shared by the whole process, and one test changes it.
    ~WarePageTest() override { hv::Screen::resetForTesting(); }

    void answerWare(const Json& ware) { answer(kWareQuery, Json{{"shopWares", ware}, {"shopInfo", wareShop()}}); }
    // A plain controller lies at the bottom of the stack, so the ware page is pushed as in normal
    // use. The page is handed nothing but the ware's id, and what it shows afterwards comes from
    // the answer.
    std::shared_ptr<WarePageViewController> open() {
        auto nav = std::make_shared<hv::NavigationController>(std::make_shared<hv::ViewController>());
        window_ = show(nav);
        auto vc = Navigator::push<WarePageViewController>(*nav->topViewController(), "Business", "WareInfoCon",
                                                          Json{{"ware", {{"shopWaresId", 3001}}}});
        EXPECT_TRUE(vc);
        clock().advance(hv::Seconds(0.5));
        settle();
        return vc;
    }
    // Reads the height the table has given the row, not the height of its content.
    double rowHeight(WarePageViewController& vc, std::size_t section, std::size_t row) {
        return vc.tableView()->rectForRowAtIndexPath({section, row}).height();
    }
    // Returns null if nothing is presented or if it is something other than the quantity panel, so
    // callers assert the result first. The presented controller comes as a plain pointer;
    // shared_from_this turns it into a shared one that keeps the panel alive in the test.
    std::shared_ptr<QuantityPanelViewController> openPanel(WarePageViewController& vc) {
        EXPECT_TRUE(driver().tap(WarePageViewController::kBuyTitle).ok) << driver().screen();
        clock().advance(hv::Seconds(0.5));
        settle();
        return std::dynamic_pointer_cast<QuantityPanelViewController>(
            vc.presentedViewController() ? vc.presentedViewController()->shared_from_this() : nullptr);
    }
    // Any word other than "quantity" reads the total. Making one side a std::string compares the
    // characters and not the two pointers.
    static std::string screenOf(const std::shared_ptr<QuantityPanelViewController>& panel, const char* what) {
        return what == std::string("quantity") ? panel->stepper()->showField()->text() : panel->totalPriceTF()->text();
    }
    // Takes the latest order, so one must have been sent before this is called.
    Json sentOrder() const { return sent(kWareOrder).back().json().value_or(Json())["orderInfo"]; }

    std::shared_ptr<hv::Window> window_;
};

TEST_F(WarePageTest, ShowsTheWareItsShopSetsAndFirstCommentAskedWithoutLoginHeaders) {
    // Sets another device zone for the length of the test. The member initialiser stores the old
    // name before the constructor's body changes it, and the destructor puts it back even when an
    // assertion leaves the test early.
    struct Zone {
        std::string previous = hv::TimeZone::device().name();
        Zone() { hv::TimeZone::setDevice("America/Los_Angeles"); }
        ~Zone() { hv::TimeZone::setDevice(previous); }
    } zone;
    auto vc = open();
    EXPECT_EQ(vc->wareNameLabel()->text(), "家常雙人套餐");
    EXPECT_EQ(vc->prePriceLabel()->text(), "¥12.5");
    EXPECT_EQ(vc->saleNumLabel()->text(), "已售326");
    EXPECT_EQ(vc->starLabel()->text(), "4.5分");
    EXPECT_EQ(vc->addressLabel()->text(), "龍華區北門商業街12號");
    // A late hour stays on its own day, in any zone.
    EXPECT_EQ(vc->availableDateLabel()->text(), "2016-05-01 至 2016-12-31");
    // The page puts the answered shop into the ware's own record as a list of one, so the ware
    // carries its shop with it.
    EXPECT_EQ(vc->ware().shopInfo, Json::array({hv::recordToJson(vc->shop())}));

    const std::string screen = driver().render(true).text;
    // These texts come from several blocks of the page, including the nested set table, and
    // together show that each of those blocks was filled.
    for (const char* seen : {"熱菜", "熱菜菜3", "¥38", "1份", "主食菜1", "菜量很足，兩個人吃得很飽。", "北門家常菜館", "每桌限用一張"})
        EXPECT_NE(screen.find(seen), std::string::npos) << seen << "\n" << screen;

    auto asked = sent(kWareQuery);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].json().value_or(Json()), Json({{"shopWaresId", 3001}}));
    EXPECT_FALSE(asked[0].header("token"));
    EXPECT_FALSE(asked[0].header("x-requested-with"));
}

TEST_F(WarePageTest, TheSetBlockIsAsHighAsItsSetsAndItems) {
    struct Case {
        const char* name;
        Json types;
        double height;
        const char* shown;
    };
    // Titles and items take 44 points each: two sets with 3 + 1 items give (2 + 4) * 44 = 264. A
    // set without items keeps its 44 and shows a notice, while no set at all gives 0.
    for (const Case& c : {Case{"three and one", Json::array({setMenuOf("熱菜", 3), setMenuOf("主食", 1)}), 264, "熱菜菜1"},
                          Case{"no set", Json::array(), 0, "暫無套餐"},
                          Case{"a set without items", Json::array({setMenuOf("代金券", 0)}), 44, "暫無套餐詳情"}}) {
        Json ware = wareRecord();
        ware["types"] = c.types;
        answerWare(ware);
        auto vc = open();
        EXPECT_EQ(rowHeight(*vc, WarePageViewController::Sets, 0), c.height) << c.name;
        // The outer row and the method that sizes the inner table must agree, or the inner rows
        // would be clipped.
        EXPECT_EQ(vc->heightForTableView(), c.height) << c.name;
        // A block of no height shows nothing, not even its empty row.
        const std::string inner = driver().render(true).text;
        // Compares two truths: the text must be on the screen exactly when the block has a height.
        EXPECT_EQ(inner.find(c.shown) != std::string::npos, c.height > 0) << c.name << "\n" << inner;
    }
}

TEST_F(WarePageTest, TheCommentBlockIsSizedByTheFirstCommentAndLeadsToAllOfThem) {
    const std::string text = "服務態度好，上菜快，環境乾淨，適合同事聚餐，價格實惠，推薦小炒肉和清蒸鱸魚，下次還來。";
    const std::string reply = "謝謝您的支持，歡迎再來！我們每天都有新鮮的魚。";
    // The text is measured 16 points narrower than the screen. Another width would break the lines
    // elsewhere and change the expected height.
    const double w = hv::Screen::mainSize().width - 16;
    const double textHeight = hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(14), w).height;
    const double replyHeight = hv::TextMetrics::sizeOfText(reply, hv::Font::systemFontOfSize(14), w).height;
    // Guards the test itself: a text that fits on one line would not show whether wrapping is
    // counted.
    ASSERT_GT(textHeight, 17);  // wraps
    struct Case {
        const char* name;
        Json comments;
        double height;
    };
    // The second comment in the last case adds nothing to the height, since the block shows just
    // the first. A reply adds its measured height and 8 points to the fixed 114, and without
    // comments the row closes to 0.
    for (const Case& c : {Case{"none", Json::array(), 0}, Case{"without reply", Json::array({wareComment(text)}), textHeight + 114},
                          Case{"with reply", Json::array({wareComment(text, reply), wareComment("第二條")}),
                               textHeight + 114 + replyHeight + 8}}) {
        Json ware = wareRecord();
        ware["waresCommets"] = c.comments;
        answerWare(ware);
        auto vc = open();
        // The comment itself is row 1 of its section.
        EXPECT_EQ(rowHeight(*vc, WarePageViewController::Comments, 1), c.height) << c.name;
    }
    // The last page opened shows a comment; tapping it opens every comment of the ware.
    server().answer("GET", "/vlhb/" + std::string(WareCommentsViewController::kListPath), 200,
                    Json{{"waresCommets", Json::array({wareComment(text, reply)})}, {"total", 1}});
    // The ware answer of the last case is still registered, so this page has the long comment with
    // its reply to tap on.
    auto vc = open();
    ASSERT_TRUE(driver().tap(text).ok) << driver().screen();
    clock().advance(hv::Seconds(0.5));
    settle();
    auto list = std::dynamic_pointer_cast<WareCommentsViewController>(vc->navigationController()->topViewController());
    ASSERT_TRUE(list) << driver().screen();
    const auto asked = sent(WareCommentsViewController::kListPath);
    ASSERT_FALSE(asked.empty());
    // The id has to come from the ware page, because the answered comment does not contain one.
    EXPECT_EQ(asked.back().query.at("shopWaresId"), "3001");
    EXPECT_NE(driver().screen().find("商家回復:" + reply), std::string::npos) << driver().screen();
}

TEST_F(WarePageTest, AnAnswerWithoutTheWareKeepsItForTheNextAppearance) {
    auto vc = open();
    // Registered after the first load, so the page has a ware that an empty answer could wipe out.
    answer(kWareQuery, Json::object());
    // The payment code page serves here as any page to go to and return from; the return makes the
    // ware page appear and ask again.
    Navigator::push(*vc, "Business", PaymentCodeViewController::kIdentifier);
    clock().advance(hv::Seconds(0.5));
    driver().goBack();
    clock().advance(hv::Seconds(0.5));
    settle();
    EXPECT_EQ(vc->wareNameLabel()->text(), "家常雙人套餐");
    // The second round trip shows that the id also survived the empty answer. Seeing the name
    // still on the page would not prove that.
    Navigator::push(*vc, "Business", PaymentCodeViewController::kIdentifier);
    clock().advance(hv::Seconds(0.5));
    driver().goBack();
    clock().advance(hv::Seconds(0.5));
    settle();
    const auto asked = sent(kWareQuery);
    // One request from opening the page and one from each of the two returns.
    ASSERT_EQ(asked.size(), 3u);
    for (const auto& request : asked) EXPECT_EQ(request.json().value_or(Json()), Json({{"shopWaresId", 3001}}));
}

TEST_F(WarePageTest, ALoggedOutBuyerLogsInFirstAndNothingIsOrderedUntilBuyIsTappedAgain) {
    auto vc = open();
    // No loginAs() has been called, so buying leads to the login page and not to the panel.
    ASSERT_TRUE(driver().tap(WarePageViewController::kBuyTitle).ok);
    clock().advance(hv::Seconds(0.5));
    settle();
    auto login = std::dynamic_pointer_cast<LoginViewController>(vc->navigationController()->topViewController());
    ASSERT_TRUE(login) << driver().screen();
    // The account is set without filling in the form, and backAndSkip is then called directly to
    // leave the login page.
    loginAs("A0002");
    vc->backAndSkip(*login);
    clock().advance(hv::Seconds(0.5));
    settle();
    EXPECT_EQ(vc->navigationController()->topViewController().get(), vc.get());
    // Coming back from the login does not resume the purchase: neither the panel nor an order may
    // appear by itself.
    EXPECT_FALSE(vc->presentedViewController());
    EXPECT_TRUE(sent(kWareOrder).empty());
    EXPECT_TRUE(openPanel(*vc));
}

TEST_F(WarePageTest, ThePanelLiesOverThePageAndItsTotalFollowsTheQuantity) {
    loginAs("A0002", "test-token", Json{{"mobilePhone", "13900000002"}});
    struct Case {
        double price;
        const char* page;
        const char* one;
        const char* two;
        const char* three;
    };
    // The page writes the price in its shortest form and the total with two decimals: 12 is shown
    // as "¥12", and three pieces cost "36.00".
    for (const Case& c : {Case{12.5, "¥12.5", "12.50", "25.00", "37.50"}, Case{12, "¥12", "12.00", "24.00", "36.00"}}) {
        answerWare(wareRecord(c.price));
        auto vc = open();
        EXPECT_EQ(vc->prePriceLabel()->text(), c.page);
        // Requests add up over both cases, so the count is taken just before the panel opens and
        // compared after it has closed.
        const auto asked = sent(kWareQuery).size();
        auto panel = openPanel(*vc);
        ASSERT_TRUE(panel);
        // The page stays beneath, untouched: it is not asked again.
        EXPECT_EQ(vc->appearance(), hv::ViewController::Appearance::Appeared);
        EXPECT_EQ(screenOf(panel, "quantity"), "1");
        EXPECT_EQ(screenOf(panel, "total"), c.one);
        // One piece is the lower limit: minus at 1 changes neither the quantity nor the total.
        ASSERT_TRUE(driver().tap("-").ok);
        EXPECT_EQ(screenOf(panel, "quantity"), "1");
        EXPECT_EQ(screenOf(panel, "total"), c.one);
        ASSERT_TRUE(driver().tap("+").ok);
        EXPECT_EQ(screenOf(panel, "total"), c.two);
        ASSERT_TRUE(driver().tap("+").ok);
        EXPECT_EQ(screenOf(panel, "quantity"), "3");
        EXPECT_EQ(screenOf(panel, "total"), c.three);
        ASSERT_TRUE(driver().tap(QuantityPanelViewController::kCloseTitle).ok);
        settle();
        EXPECT_FALSE(vc->presentedViewController());
        EXPECT_EQ(sent(kWareQuery).size(), asked);
    }
}

TEST_F(WarePageTest, TheTypedQuantityIsWhatIsOrderedWithItsOwnTotalAndOneTapIsOneOrder) {
    loginAs("A0002", "test-token", Json{{"mobilePhone", "13900000002"}});
    auto vc = open();
    auto panel = openPanel(*vc);
    ASSERT_TRUE(panel);
    auto field = panel->stepper()->showField();
    // Typing alone writes the total; only whole numbers go in.
    ASSERT_TRUE(driver().clear(field).ok);
    ASSERT_TRUE(driver().type(field, "2").ok);
    EXPECT_EQ(panel->totalPriceTF()->text(), "25.00");
    // The character and the point are refused and the digit is added to the 2 already there,
    // giving 25 and a total of 25 * 12.5 = 312.50. The result of typing is not asserted because
    // part of the text is meant to be refused.
    driver().type(field, "五.5");
    EXPECT_EQ(field->text(), "25");
    EXPECT_EQ(panel->totalPriceTF()->text(), "312.50");
    ASSERT_TRUE(driver().tap(QuantityPanelViewController::kConfirmTitle).ok);
    // The second tap comes before settle(), while the first order is still under way. Confirm is
    // off for that time, so the tap fails and a single order is sent.
    EXPECT_FALSE(driver().tap(QuantityPanelViewController::kConfirmTitle).ok);
    settle();
    const auto orders = sent(kWareOrder);
    ASSERT_EQ(orders.size(), 1u);
    // Unlike the request for the ware, an order carries the login headers.
    EXPECT_EQ(orders[0].header("token").value_or(""), "test-token");
    EXPECT_EQ(orders[0].header("x-requested-with").value_or(""), "XMLHttpRequest");
    // Numbers travel as text. The single price keeps its short form "12.5" while the total has two
    // decimals, and specDesc is sent even though it is empty.
    EXPECT_EQ(orders[0].json().value_or(Json()),
              Json({{"orderInfo",
                     {{"sourceId", "3001"}, {"waresName", "家常雙人套餐"}, {"specDesc", ""}, {"singlePrice", "12.5"},
                      {"quantity", "25"}, {"totalPrice", "312.50"}, {"mobilePhone", "13900000002"}}}}));
}

// The quantity takes six digits at most, typed one by one or pasted at once: a seventh
// is refused and the field keeps what it held, with its total.
TEST_F(WarePageTest, TheQuantityTakesAtMostSixDigits) {
    loginAs("A0002");
    auto vc = open();
    auto panel = openPanel(*vc);
    ASSERT_TRUE(panel);
    auto field = panel->stepper()->showField();
    struct Case {
        const char* held;
        bool pasted;
        const char* added;
        const char* kept;
        const char* total;
    };
    // 123456 pieces at 12.5 make 1543200.00. A paste is taken or refused as a whole: "1" with
    // "23456" has six digits and fits, but with "234567" it would have seven, so the field stays
    // at "1" and 12.50 and is not filled up to six.
    const Case cases[] = {
        {"12345", false, "6", "123456", "1543200.00"}, {"123456", false, "7", "123456", "1543200.00"},
        {"1", true, "23456", "123456", "1543200.00"},  {"1", true, "234567", "1", "12.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + (c.pasted ? " + pasted " : " + typed ") + c.added);
        ASSERT_TRUE(driver().clear(field).ok);
        ASSERT_TRUE(driver().type(field, c.held).ok);
        // The result is left unchecked here because some additions are refused on purpose; the
        // field and the total below decide the case.
        if (c.pasted) driver().paste(field, c.added);
        else driver().type(field, c.added);
        EXPECT_EQ(field->text(), c.kept);
        EXPECT_EQ(panel->totalPriceTF()->text(), c.total);
    }
}

TEST_F(WarePageTest, AnEmptiedQuantityOrdersOnePieceAndThePlacedOrderEndsOnItsPaymentCode) {
    loginAs("A0002");
    auto vc = open();
    auto panel = openPanel(*vc);
    ASSERT_TRUE(panel);
    // An empty field is a state the user can confirm from, and it counts as one piece.
    ASSERT_TRUE(driver().clear(panel->stepper()->showField()).ok);
    ASSERT_TRUE(driver().tap(QuantityPanelViewController::kConfirmTitle).ok);
    settle();
    EXPECT_EQ(sentOrder()["quantity"], "1");
    EXPECT_EQ(sentOrder()["totalPrice"], "12.50");
    // This login has no mobile number, so the key is left out of the order and not sent empty.
    EXPECT_FALSE(sentOrder().contains("mobilePhone"));
    // The panel has to go before the payment code page can be seen, and those transitions need
    // time on the clock.
    clock().advance(hv::Seconds(0.5));
    settle();
    EXPECT_FALSE(vc->presentedViewController());
    auto code = std::dynamic_pointer_cast<PaymentCodeViewController>(vc->navigationController()->topViewController());
    ASSERT_TRUE(code) << driver().screen();
    // The number comes from the order's answer registered in the constructor, not from anything
    // the page knew before.
    EXPECT_EQ(code->paymentNo(), "W800001");
}

TEST_F(WarePageTest, AFailedOrderLeavesThePanelUpWithConfirmOnAgain) {
    loginAs("A0002");
    // Replaces the successful order answer of the constructor; the message is expected on the
    // screen word for word.
    answer(kWareOrder, Json{{"errormessage", "該商品已下架！"}}, 551);
    auto vc = open();
    auto panel = openPanel(*vc);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(driver().tap(QuantityPanelViewController::kConfirmTitle).ok);
    settle();
    EXPECT_NE(driver().screen().find("該商品已下架！"), std::string::npos) << driver().screen();
    // It is the same panel object and not a new one, so what the buyer entered is still there.
    EXPECT_EQ(vc->presentedViewController(), panel.get());
    // Confirm was switched off when the order was sent; if it stayed off after a failure, the
    // buyer could not try again.
    EXPECT_TRUE(panel->sureButton()->isEnabled());
}

TEST_F(WarePageTest, ThePanelRisesClearOfTheKeyboardOnlyWhereItWouldBeCovered) {
    loginAs("A0002");
    struct Case {
        double height;
        double top;  // while the quantity is typed
    };
    // The field's bottom lies 82 points into a panel that starts at 55 % of the
    // screen; the keyboard and its margin take 236 from the bottom.
    for (const Case& c : {Case{667, 667 - (0.55 * 667 + 82 + 236)}, Case{736, 0}}) {
        // The size is set before the page opens, so the page and the panel are laid out for it
        // from the start.
        hv::Screen::setMainSize(375, c.height);
        auto vc = open();
        auto panel = openPanel(*vc);
        ASSERT_TRUE(panel);
        ASSERT_TRUE(driver().type(panel->stepper()->showField(), "2").ok);
        // The move is animated, so the position is read after its time has passed.
        clock().advance(hv::Seconds(0.5));
        // The expected top is worked out in floating point, so a tiny difference is allowed.
        EXPECT_NEAR(panel->view()->frame().y(), c.top, 1e-9) << c.height;
        // Return ends the typing, and the panel must then go back to exactly 0 on both screens.
        ASSERT_TRUE(driver().pressReturn(panel->stepper()->showField()).ok);
        clock().advance(hv::Seconds(0.5));
        EXPECT_EQ(panel->view()->frame().y(), 0) << c.height;
        // Closes the panel so that the next case starts without one presented.
        driver().tap(QuantityPanelViewController::kCloseTitle);
        settle();
    }
}

}  // namespace
