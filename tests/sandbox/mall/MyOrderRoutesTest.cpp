#include <gtest/gtest.h>
#include <httplib.h>

#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped orders: A0001 has orders in all eight states, twelve of them paid and
// unused (two pages); A0002 has one paid and one used ware order.
struct MyOrderRoutesTest : test::LoopbackSandboxTest {
    static constexpr const char* kList = "grouponAu/MyOrder_queryOrders.action";
    static constexpr const char* kComment = "grouponAu/MyOrder_insertWaresCommets.action";
    std::pair<int, Json> post(const std::string& path, const Json& body, const std::string& token) {
        return postJson(path, body, token);
    }
    Json orders(const std::string& state, int page, const std::string& token) {
        return post(kList, Json{{"page", page}, {"pageSize", 10}, {"state", state}}, token).second["orders"];
    }
    std::string till(const std::string& act, const std::string& code) {
        return sandbox->operate("till", {act, code}).value_or("(none)");
    }
    Json comment(const std::string& orderNo, Json grade, const std::string& text) {
        return Json{{"waresCommets",
                     {{"fiveStarGrade", grade}, {"orderNo", orderNo}, {"shopWaresId", 3001}, {"commentContent", text}}}};
    }
};

TEST_F(MyOrderRoutesTest, AnEmployeeSeesOnlyOwnOrdersOfTheStateNewestFirstTenAPageWithTheirItemAndShop) {
    Json first = orders("2", 1, a0001), second = orders("2", 2, a0001);
    ASSERT_EQ(first.size(), 10u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(first[0]["totalCount"], 12);
    std::string previous = "9999";
    for (const Json& list : {first, second})
        for (Json order : list) {
            EXPECT_EQ(order["userNo"], "A0001");
            EXPECT_EQ(order["state"], "2");
            EXPECT_LE(jsonText(order, "orderDate"), previous);
            previous = jsonText(order, "orderDate");
            const bool ware = order["sourceType"] == "A";
            Json item = order[ware ? "wares" : "groupGoods"];
            ASSERT_TRUE(item.is_object()) << order.dump();
            EXPECT_TRUE(item["shopInfo"].is_object());
            EXPECT_TRUE(item[ware ? "imgInfoWares" : "imgInfos"].is_array());
        }
    EXPECT_EQ(orders("2", 1, a0002).size(), 1u);
    EXPECT_EQ(orders("2", 1, a0002)[0]["paymentNo"], "W6200001");
    // The used list holds the commented orders too, the refund list the refunded ones.
    EXPECT_EQ(orders("3", 1, a0001).size(), 3u);
    EXPECT_EQ(orders("5", 1, a0001).size(), 2u);
    for (const char* state : {"1", "7", "8"}) EXPECT_FALSE(orders(state, 1, a0001).empty()) << state;
    EXPECT_EQ(post(kList, Json{{"page", 1}, {"state", "2"}}, "").first, 550);
}

TEST_F(MyOrderRoutesTest, TheTillPaysUsesAndRefundsOnlyFromTheRightState) {
    struct Step {
        const char* act;
        const char* code;
        const char* said;
    };
    const Step steps[] = {
        {"use", "W5100001", "in state 1 cannot use"},  {"pay", "W5100001", "1 -> 2"},
        {"pay", "W5100001", "in state 2 cannot pay"},  {"refund", "W5100001", "2 -> 5"},
        {"use", "W5100001", "in state 5 cannot use"},  {"refund", "W5100001", "5 -> 6"},
        {"refund", "W5100001", "in state 6 cannot"},   {"use", "P5200002", "2 -> 3"},
        {"refund", "P5200002", "in state 3 cannot"},   {"pay", "NOSUCH", "no order has"},
    };
    for (const Step& step : steps)
        EXPECT_NE(till(step.act, step.code).find(step.said), std::string::npos) << step.act << " " << step.code;
    const Json refunds = orders("5", 1, a0001);
    bool refunded = false;
    for (Json order : refunds) refunded = refunded || (order["paymentNo"] == "W5100001" && order["state"] == "6");
    EXPECT_TRUE(refunded) << refunds.dump();
    EXPECT_FALSE(sandbox->operate("drawer", {}).has_value());
}

TEST_F(MyOrderRoutesTest, OneCommentPerUsedWareOrderOfTheEmployeeGradedAboveZeroUpToFive) {
    struct Case {
        const char* orderNo;
        Json grade;
        const char* text;
        int status;
    };
    const Case cases[] = {
        {"A530001", 0, "好吃", 551},        {"A530001", 5.5, "好吃", 551},  {"A530001", 4.5, " \u3000 ", 551},
        {"A630001", 4, "不是我的", 551},    {"A520001", 4, "還沒用", 551},  {"G530002", 4, "團購", 551},
        {"A530001", "4.5", "好吃", 200},    {"A530001", 4.5, "再評一次", 551},
    };
    for (const Case& c : cases) {
        const auto [status, answer] = post(kComment, comment(c.orderNo, c.grade, c.text), a0001);
        EXPECT_EQ(status, c.status) << c.orderNo << " " << c.text << " " << answer.dump();
    }
    bool commented = false;
    for (Json& order : orders("3", 1, a0001)) commented = commented || (order["orderNo"] == "A530001" && order["state"] == "4");
    EXPECT_TRUE(commented);
    // A0002's used order stays for A0002 to comment.
    EXPECT_EQ(post(kComment, comment("A630001", 3, "不錯"), a0002).first, 200);
}

}  // namespace
