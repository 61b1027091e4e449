/*
 * Builds coupon books from a small in-memory seed and checks who may reserve a copy, how a copy
 * moves between free, held and used, and how copies are listed. A reservation takes an employee, a
 * copy, a shop and an order amount in cents, and returns the discount in cents or nothing. The
 * later use and release calls name the copy alone. The lists by shop and by state show the effect
 * of each step.
 */
#include <gtest/gtest.h>

#include "sandbox/CampusClock.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/mall/ShopCouponBook.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// Offers of shop 101 and of every shop ("A"), copies of two employees.
Json couponSeed() {
    // Validity is given as day offsets, so the seed does not age: offer 3 ended a day ago, while
    // the other two run for ten more days. For A0001 this leaves copies 11 and 12 usable, 13
    // expired and 14 used.
    return Json{{"coupons",
                 {{{"shopCouponId", 1}, {"shopInfoId", 101}, {"couponType", "B"}, {"moneyLimit", 50}, {"faceValue", 10.6},
                   {"validFromDays", -1}, {"validToDays", 10}},
                  {{"shopCouponId", 2}, {"shopInfoId", 0}, {"couponType", "A"}, {"moneyLimit", 0}, {"faceValue", 5},
                   {"validFromDays", -1}, {"validToDays", 10}},
                  {{"shopCouponId", 3}, {"shopInfoId", 101}, {"couponType", "B"}, {"moneyLimit", 0}, {"faceValue", 5},
                   {"validFromDays", -10}, {"validToDays", -1}}}},
                {"userCoupons",
                 {{{"userCouponId", 11}, {"userNo", "A0001"}, {"shopCouponId", 1}},
                  {{"userCouponId", 12}, {"userNo", "A0001"}, {"shopCouponId", 2}},
                  {{"userCouponId", 13}, {"userNo", "A0001"}, {"shopCouponId", 3}},
                  {{"userCouponId", 14}, {"userNo", "A0001"}, {"shopCouponId", 1}, {"isUsed", "Y"}},
                  {{"userCouponId", 21}, {"userNo", "A0002"}, {"shopCouponId", 1}}}}};
}

TEST(ShopCouponBookTest, AnOrderHoldsOnlyAnOwnUnusedValidCouponOfItsShopWhoseThresholdItReaches) {
    struct Case {
        const char* what;
        const char* userNo;
        long long coupon, shop, cents;
        // Discount in cents, or nullopt when the reservation must be refused. The seed holds whole
        // units: the limit of 50 is reached at 5000 cents but not at 4999, and the face value 10.6
        // comes back as 1060.
        std::optional<long long> taken;
    };
    const Case cases[] = {
        {"below the threshold", "A0001", 11, 101, 4999, std::nullopt},
        {"another employee's", "A0002", 11, 101, 9000, std::nullopt},
        {"another shop's", "A0001", 11, 102, 9000, std::nullopt},
        {"already used", "A0001", 14, 101, 9000, std::nullopt},
        {"expired", "A0001", 13, 101, 9000, std::nullopt},
        {"no such coupon", "A0001", 99, 101, 9000, std::nullopt},
        {"at the threshold", "A0001", 11, 101, 5000, 1060},
        {"of every shop, at any shop", "A0001", 12, 555, 1, 500},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh book, because a successful reservation holds the copy and would
        // change the outcome of later cases.
        ShopCouponBook book(couponSeed(), std::make_shared<CampusClock>());
        EXPECT_EQ(book.reserve(c.userNo, c.coupon, c.shop, c.cents), c.taken) << c.what;
    }
    // Held: a second order cannot take it, nor can the chooser offer it; it is used only
    // once paid, and a refund gives it back.
    ShopCouponBook book(couponSeed(), std::make_shared<CampusClock>());
    EXPECT_EQ(book.reserve("A0001", 11, 101, 5000), 1060);
    EXPECT_EQ(book.reserve("A0001", 11, 101, 5000), std::nullopt);
    EXPECT_EQ(book.usableAt("A0001", 101)["couponList"].size(), 1u);
    // Holding is not using: state B still counts only copy 14, and copy 11 joins it after the call
    // to use.
    EXPECT_EQ(book.byState("A0001", "B", 1, 10)["total"], 1);
    book.use(11);
    EXPECT_EQ(book.byState("A0001", "B", 1, 10)["total"], 2);
    book.release(11);
    EXPECT_EQ(book.byState("A0001", "B", 1, 10)["total"], 1);
    EXPECT_EQ(book.reserve("A0001", 11, 101, 5000), 1060);
    // An order that lapsed unpaid lets it go as well.
    book.release(11);
    EXPECT_EQ(book.usableAt("A0001", 101)["couponList"].size(), 2u);
}

TEST(ShopCouponBookTest, CouponsByUseAndByStateArePagedForTheirOwner) {
    ShopCouponBook book(couponSeed(), std::make_shared<CampusClock>());
    std::vector<long long> usable;
    Json answer = book.usableAt("A0001", 101);
    for (const Json& c : answer["couponList"]) usable.push_back(jsonInt(c, "userCouponId"));
    EXPECT_EQ(usable, (std::vector<long long>{11, 12}));
    // A counts the usable copies 11 and 12, B the used copy 14, and C the expired copy 13.
    const std::pair<const char*, long long> states[] = {{"A", 2}, {"B", 1}, {"C", 1}};
    for (const auto& [state, total] : states) EXPECT_EQ(book.byState("A0001", state, 1, 10)["total"], total) << state;
    // Pages count from 1: with one copy a page, page 2 holds copy 12, and page 3 lies past the end
    // and is empty.
    Json second = book.byState("A0001", "A", 2, 1);
    ASSERT_EQ(second["couponList"].size(), 1u);
    EXPECT_EQ(jsonInt(second["couponList"][0], "userCouponId"), 12);
    EXPECT_TRUE(book.byState("A0001", "A", 3, 1)["couponList"].empty());
    EXPECT_EQ(book.byState("A0002", "A", 1, 10)["total"], 1);
}

}  // namespace
