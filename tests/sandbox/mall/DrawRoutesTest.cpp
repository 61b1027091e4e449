#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackSandboxTest.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped draws: 900 has 37 of 200 shares sold (A0001 holds 5 of them), 901 99 of
// 100 in 45 purchases (A0001 holds 1), 902 none of 50, 903 all 10 (A0001 holds 2, so it
// is announced as the book loads), 904 A0002's 4; 940 and 942 are announced with shares
// of A0001.
struct DrawRoutesTest : test::LoopbackSandboxTest {
    std::pair<int, Json> post(const std::string& path, const Json& body, const std::string& token) {
        return postJson(path, body, token);
    }
    Json get(const std::string& pathAndQuery) {
        auto r = client->Get(("/vlhb/" + pathAndQuery).c_str());
        return test::answeredElseFail(r, "GET /vlhb/" + pathAndQuery) ? parseJson(r->body).value_or(Json()) : Json();
    }
    std::pair<int, Json> buy(long long draw, Json quantity, const std::string& token) {
        return post("grouponAu/BonusGoods_insertOrder.action",
                    Json{{"bonusOrder", {{"quantity", quantity}, {"bonusGoodsId", draw}}}}, token);
    }
    // Orders shares and pays for them at the till; the order as placed.
    std::pair<int, Json> buyAndPay(long long draw, Json quantity, const std::string& token) {
        auto [status, answer] = buy(draw, std::move(quantity), token);
        if (status == 200) sandbox->operate("till", {"pay", jsonText(answer["bonusOrder"], "paymentNo")});
        return {status, answer};
    }
    std::vector<long long> numbersOf(long long draw, const std::string& token) {
        std::vector<long long> found;
        Json answer = post("grouponAu/BonusGoods_queryBonusNoInfo.action", Json{{"bonusGoodsId", draw}}, token).second;
        for (const Json& n : answer["bonusNoInfo"]) found.push_back(jsonInt(n, "bonusNo"));
        return found;
    }
    Json listed(bool announced, long long draw) {
        Json page = get(std::string("grouponNau/") +
                        (announced ? "BonusGoods_queryAnnounceBonusGoods.action" : "BonusGoods_queryBonusGoodsInfo.action") +
                        "?page=1&pageSize=100");
        for (const Json& row : page["bonusGoodsInfo"])
            if (jsonInt(row, "bonusGoodsId") == draw) return row;
        return Json();
    }
    std::vector<long long> mine(const std::string& state, const std::string& token) {
        std::vector<long long> ids;
        auto [status, answer] =
            post("grouponAu/MyOrder_queryBonusOrders.action", Json{{"page", 1}, {"pageSize", 10}, {"state", state}}, token);
        for (const Json& row : answer["bonusGoodsInfoList"]) ids.push_back(jsonInt(row, "bonusGoodsId"));
        return ids;
    }
};

TEST_F(DrawRoutesTest, SharesGetTheDrawsNextNumbersAndEachEmployeeSeesOnlyTheirOwn) {
    EXPECT_EQ(numbersOf(900, a0001).size(), 5u);
    EXPECT_TRUE(numbersOf(900, a0002).empty());
    auto [status, answer] = buyAndPay(900, "2", a0002);
    ASSERT_EQ(status, 200) << answer.dump();
    EXPECT_EQ(answer["bonusOrder"]["userNo"], "A0002");
    EXPECT_EQ(numbersOf(900, a0002), (std::vector<long long>{10000038, 10000039}));
    EXPECT_EQ(numbersOf(900, a0001).size(), 5u);
    EXPECT_EQ(jsonInt(listed(false, 900), "haveSell"), 39);
    // A number given is given once: A0001's and A0002's never meet.
    for (long long n : numbersOf(900, a0001)) EXPECT_LT(n, 10000038);
    EXPECT_EQ(mine("2", a0002), (std::vector<long long>{900, 904}));
    // Newest purchase first.
    EXPECT_EQ(mine("2", a0001), (std::vector<long long>{901, 900}));
    EXPECT_EQ(mine("3", a0001), (std::vector<long long>{942, 940, 903}));
}

TEST_F(DrawRoutesTest, SharesAreSoldFromOneUpToThoseLeftAndAnnouncedDrawsSellNothing) {
    struct Refused {
        long long draw;
        Json quantity;
        std::string token;
        int status;
    };
    for (const Refused& c : {Refused{900, "0", a0002, 551}, Refused{900, "-1", a0002, 551}, Refused{900, "兩", a0002, 551},
                             Refused{900, "164", a0002, 551}, Refused{900, 2.5, a0002, 551}, Refused{900, true, a0002, 551}, Refused{903, "1", a0002, 551},
                             Refused{940, "1", a0002, 551}, Refused{12345, "1", a0002, 551}, Refused{900, "1", "", 550}}) {
        SCOPED_TRACE(std::to_string(c.draw) + " " + c.quantity.dump());
        EXPECT_EQ(buy(c.draw, c.quantity, c.token).first, c.status);
    }
    EXPECT_EQ(jsonInt(listed(false, 900), "haveSell"), 37);
    EXPECT_EQ(buyAndPay(900, 163, a0002).first, 200);
    EXPECT_EQ(jsonInt(listed(true, 900), "haveSell"), 200);
}

TEST_F(DrawRoutesTest, TheLastShareAnnouncesTheDrawByTheSumOfTheCountedPayNumbers) {
    EXPECT_EQ(jsonInt(get("grouponNau/BonusGoods_queryAllOrderInfo.action?bonusGoodsId=901&page=1&pageSize=20"), "total"), 45);
    auto [status, answer] = buyAndPay(901, "1", a0002);
    ASSERT_EQ(status, 200) << answer.dump();
    EXPECT_TRUE(listed(false, 901).is_null());
    const Json announced = listed(true, 901);
    ASSERT_TRUE(announced.is_object());
    EXPECT_EQ(jsonInt(announced, "haveSell"), 100);
    std::string cutOff = jsonText(announced, "runTime");
    cutOff[10] = ' ';
    Json counted = post("grouponNau/BonusGoods_queryAnnounceOrderInfo.action", Json{{"exceptDate", cutOff}}, "").second;
    ASSERT_EQ(counted["bonusOrderInfo"].size(), 50u);
    long long sum = 0;
    for (const Json& p : counted["bonusOrderInfo"]) sum += jsonInt(p, "payNo");
    EXPECT_EQ(jsonInt(counted, "payNoSum"), sum);
    // The newest purchase, A0002's, is among those counted.
    EXPECT_EQ(counted["bonusOrderInfo"][0]["userNo"], "A0002");
    EXPECT_EQ(jsonText(announced, "winNo"), std::to_string(sum % 100 + 10000001));
    EXPECT_FALSE(jsonText(announced, "winUserNo").empty());
    EXPECT_EQ(mine("3", a0002), (std::vector<long long>{901}));
    EXPECT_EQ(buy(901, "1", a0001).first, 551);
}

TEST_F(DrawRoutesTest, TheSeededAnnouncementsAgreeWithTheirCountedPurchases) {
    Json page = get("grouponNau/BonusGoods_queryAnnounceBonusGoods.action?page=1&pageSize=100");
    // The ten the seed announced and the five it shows sold out.
    ASSERT_EQ(page["bonusGoodsInfo"].size(), 15u);
    for (const Json& draw : page["bonusGoodsInfo"]) {
        std::string cutOff = jsonText(draw, "runTime");
        cutOff[10] = ' ';
        const Json counted = post("grouponNau/BonusGoods_queryAnnounceOrderInfo.action", Json{{"exceptDate", cutOff}}, "").second;
        const long long total = jsonInt(draw, "totalNeedSell");
        EXPECT_EQ(jsonText(draw, "winNo"), std::to_string(jsonInt(counted, "payNoSum") % total + 10000001)) << draw.dump();
    }
}

TEST_F(DrawRoutesTest, AnOrderOfSharesIsUnpaidUntilTheTillTakesItAndHoldsItsSharesUntilItLapses) {
    auto [status, answer] = buy(901, "1", a0002);
    ASSERT_EQ(status, 200) << answer.dump();
    const Json order = answer["bonusOrder"];
    EXPECT_EQ(jsonText(order, "state"), "1");
    // Nothing counted, nothing numbered, nothing drawn, but the last share is held.
    EXPECT_EQ(jsonInt(listed(false, 901), "haveSell"), 99);
    EXPECT_TRUE(numbersOf(901, a0002).empty());
    EXPECT_EQ(buy(901, "1", a0001).first, 551);
    EXPECT_NE(sandbox->operate("till", {"use", jsonText(order, "paymentNo")}).value_or("").find("cannot use"),
              std::string::npos);
    // Half an hour unpaid: the order lapses, its share is free again and no till takes it.
    sandbox->operate("clock", {"advance", "1801"});
    EXPECT_NE(sandbox->operate("till", {"pay", jsonText(order, "paymentNo")}).value_or("").find("cannot pay"),
              std::string::npos);
    EXPECT_TRUE(numbersOf(901, a0002).empty());
    auto [again, second] = buy(901, "1", a0001);
    ASSERT_EQ(again, 200);
    EXPECT_NE(sandbox->operate("till", {"pay", jsonText(second["bonusOrder"], "paymentNo")}).value_or("").find("1 -> 2"),
              std::string::npos);
    EXPECT_EQ(numbersOf(901, a0001).size(), 2u);
    EXPECT_TRUE(listed(true, 901).is_object());
}

// Every draw on sale has shares to sell, and its sold shares are numbered ones.
TEST_F(DrawRoutesTest, EveryDrawOnSaleHasSharesAndHasSoldNoMoreThanItHas) {
    Json page = get("grouponNau/BonusGoods_queryBonusGoodsInfo.action?page=1&pageSize=100");
    ASSERT_FALSE(page["bonusGoodsInfo"].empty());
    for (const Json& draw : page["bonusGoodsInfo"]) {
        SCOPED_TRACE(jsonText(draw, "bonusGoodsName"));
        EXPECT_GE(jsonInt(draw, "totalNeedSell"), 1);
        EXPECT_LT(jsonInt(draw, "haveSell"), jsonInt(draw, "totalNeedSell"));  // a sold-out draw is announced
    }
}

TEST_F(DrawRoutesTest, ADrawTheSeedShowsSoldOutIsAnnouncedAsTheBookLoads) {
    EXPECT_TRUE(listed(false, 903).is_null());
    const Json announced = listed(true, 903);
    ASSERT_TRUE(announced.is_object());
    EXPECT_EQ(jsonText(announced, "isRunALottery"), "Y");
    EXPECT_FALSE(jsonText(announced, "winNo").empty());
    EXPECT_FALSE(jsonText(announced, "winUserNo").empty());
    EXPECT_EQ(numbersOf(903, a0001).size(), 2u);
}

// An order of shares not paid while its code showed waits under 待付款 with its code and
// state, as any unpaid order does, until the till takes it or it lapses; the shares it
// holds are not offered to anyone, and an employee holds one unpaid order of a draw and
// three in all.
TEST_F(DrawRoutesTest, AnUnpaidOrderWaitsUnderUnpaidWithItsCodeAndAnEmployeeHoldsFew) {
    auto unpaid = [&](const std::string& token) {
        Json draws = Json::array();
        auto [status, answer] = post("grouponAu/MyOrder_queryOrders.action",
                                     Json{{"page", 1}, {"pageSize", 10}, {"state", "1"}}, token);
        for (const Json& row : answer["orders"])
            if (jsonText(row, "sourceType") == "C") draws.push_back(row);
        return draws;
    };
    auto [status, answer] = buy(900, "3", a0002);
    ASSERT_EQ(status, 200) << answer.dump();
    Json order = answer["bonusOrder"];
    EXPECT_EQ(jsonInt(listed(false, 900), "heldSell"), 3);
    EXPECT_EQ(jsonInt(listed(false, 900), "haveSell"), 37);
    Json waiting = unpaid(a0002);
    ASSERT_EQ(waiting.size(), 1u) << waiting.dump();
    EXPECT_EQ(waiting[0]["orderNo"], order["orderNo"]);
    EXPECT_EQ(waiting[0]["paymentNo"], order["paymentNo"]);
    EXPECT_EQ(waiting[0]["state"], "1");
    EXPECT_EQ(waiting[0]["quantity"], "3");
    EXPECT_EQ(jsonDouble(waiting[0], "totalPrice"), 3);
    EXPECT_EQ(jsonInt(waiting[0]["bonusGoodsInfo"], "bonusGoodsId"), 900);
    EXPECT_FALSE(jsonText(waiting[0], "waresName").empty());
    EXPECT_TRUE(unpaid(a0001).empty());

    struct Case {
        const char* what;
        long long draw;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"a second unpaid order of the same draw", 900, 551, "該期已有未付款的訂單，請先付款！"},
        {"a second draw", 902, 200, ""},
        {"a third draw: three unpaid in all", 904, 200, ""},
        {"a fourth draw", 901, 551, "待付款的奪寶訂單已達3筆，請先付款或待其失效後再下單！"},
    };
    for (const Case& c : cases) {
        auto [got, said] = buy(c.draw, "1", a0002);
        EXPECT_EQ(got, c.status) << c.what << " " << said.dump();
        if (*c.said) EXPECT_EQ(said["errormessage"], c.said) << c.what;
    }
    // Paid later at the till: a purchase of the draw, no longer awaiting payment.
    EXPECT_NE(sandbox->operate("till", {"pay", jsonText(order, "paymentNo")}).value_or("").find("1 -> 2"),
              std::string::npos);
    EXPECT_EQ(numbersOf(900, a0002).size(), 3u);
    EXPECT_EQ(jsonInt(listed(false, 900), "haveSell"), 40);
    EXPECT_EQ(jsonInt(listed(false, 900), "heldSell"), 0);
    EXPECT_EQ(unpaid(a0002).size(), 2u);
    EXPECT_EQ(buy(901, "1", a0002).first, 200);
    // Half an hour on, the others lapse and say so where they waited.
    sandbox->operate("clock", {"advance", "1801"});
    Json lapsed = unpaid(a0002);
    ASSERT_EQ(lapsed.size(), 3u);
    for (const Json& row : lapsed) EXPECT_EQ(jsonText(row, "state"), "8") << row.dump();
    EXPECT_EQ(jsonInt(listed(false, 902), "heldSell"), 0);
}

// A hold let lapse counts against the holder's next orders of the draw for a day: A0002,
// who held all 50 shares of 902, may hold none of them again for 24 hours, while A0001
// buys as before; one who held 100 of 900's 163 left may hold 63 more. The clock stands
// still at a whole second of the run's day and moves only as the test steps it, so a
// second before the day is out is within it however long the calls take.
TEST_F(DrawRoutesTest, ALapsedHoldCountsAgainstTheHoldersNextForADay) {
    test::StillClockScope pinned;
    auto said = [](const std::pair<int, Json>& answer) {
        return answer.first == 200 ? std::string("taken") : jsonText(answer.second, "errormessage");
    };
    auto advance = [&](long long seconds) { sandbox->operate("clock", {"advance", std::to_string(seconds)}); };
    ASSERT_EQ(buy(902, "50", a0002).first, 200);
    EXPECT_EQ(said(buy(902, "1", a0001)), "剩餘人次不足！");
    advance(1801);  // lapsed a second ago
    const char* none = "您有未付款而失效的本期訂單，24小時內暫不能再購買！";
    EXPECT_EQ(said(buy(902, "50", a0002)), none);
    EXPECT_EQ(said(buy(902, "1", a0002)), none);
    EXPECT_EQ(jsonInt(listed(false, 902), "heldSell"), 0);
    EXPECT_EQ(said(buyAndPay(902, "10", a0001)), "taken");
    advance(24 * 3600 - 2);  // a second short of a day since it lapsed
    EXPECT_EQ(said(buy(902, "1", a0002)), none);
    advance(1);
    EXPECT_EQ(said(buy(902, "40", a0002)), "taken");

    struct Case {
        const char* quantity;
        const char* said;
    };
    ASSERT_EQ(buy(900, "100", a0001).first, 200);
    advance(1801);
    for (const Case& c : {Case{"64", "您有未付款而失效的本期訂單，24小時內最多可購買63人次！"}, Case{"63", "taken"}})
        EXPECT_EQ(said(buy(900, c.quantity, a0001)), c.said) << c.quantity;
}

}  // namespace
