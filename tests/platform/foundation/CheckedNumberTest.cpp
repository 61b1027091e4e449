/*
 * Checks number conversions and arithmetic that stop at the ends of a type instead of overflowing.
 * For a value that does not fit, checkedInteger gives nothing, while clampedInteger gives the
 * nearest end. Most cases stand in tables of inputs and exact results, chosen on and just beyond
 * those ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/foundation/CheckedNumber.h"

using namespace hv;

namespace {

constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(CheckedNumberTest, HostileDoublesAreRefusedOrHeldAtTheEnds) {
    struct Case {
        double value;
        std::optional<long long> checked;
        long long clamped;
    };
    // Doubles just below 2^63 are 1024 apart, so kMax has none of its own: its literal becomes
    // 2^63 and is refused. At the other end -2^63 is exact and fits, and the next double, 2048
    // lower, does not. NaN has no nearest end and is clamped to 0.
    const Case cases[] = {
        {0.0, 0, 0},
        {-0.0, 0, 0},
        {12.9, 12, 12},
        {-12.9, -12, -12},
        {9.2e18, 9200000000000000000LL, 9200000000000000000LL},
        {9223372036854775807.0, std::nullopt, kMax},  // rounds up to 2^63, one past the end
        {std::ldexp(1.0, 63) - 1024, 9223372036854774784LL, 9223372036854774784LL},  // the largest double below
        {-9223372036854775808.0, kMin, kMin},  // -2^63 is the lowest that fits
        {-std::ldexp(1.0, 63) - 2048, std::nullopt, kMin},
        {1.8e19, std::nullopt, kMax},
        {-1.8e19, std::nullopt, kMin},
        {1e308, std::nullopt, kMax},
        {kInf, std::nullopt, kMax},
        {-kInf, std::nullopt, kMin},
        {kNaN, std::nullopt, 0},
        {4.9e-324, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkedInteger<long long>(c.value), c.checked) << c.value;
        EXPECT_EQ(clampedInteger<long long>(c.value), c.clamped) << c.value;
    }
}

TEST(CheckedNumberTest, NarrowTypesHaveTheirOwnEnds) {
    EXPECT_EQ(checkedInteger<std::int32_t>(2147483647.0), 2147483647);
    EXPECT_EQ(checkedInteger<std::int32_t>(2147483648.0), std::nullopt);
    EXPECT_EQ(checkedInteger<std::uint32_t>(-1.0), std::nullopt);
    EXPECT_EQ(checkedInteger<std::uint32_t>(-0.5), 0u);  // truncated toward zero first
    EXPECT_EQ(clampedInteger<std::int32_t>(kMax), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    EXPECT_EQ(clampedInteger<std::int32_t>(kMin), -2147483647 - 1);
    EXPECT_EQ(clampedInteger<std::size_t>(-5LL), 0u);
    // The second argument replaces the 0 that NaN would otherwise give.
    EXPECT_EQ(clampedInteger<std::int32_t>(kNaN, -1), -1);
}

TEST(CheckedNumberTest, SumsDifferencesAndProductsStopAtTheEnds) {
    struct Case {
        long long a, b;
        long long sum, difference, product;
    };
    // The sign of the second operand decides which end is reached: kMax minus -2 runs past the
    // top, while -kMax minus 2 falls one below kMin. The last product would be
    // 9223372037000250000.
    const Case cases[] = {
        {2, 3, 5, -1, 6},
        {kMax, 1, kMax, kMax - 1, kMax},
        {kMax, kMax, kMax, 0, kMax},
        {kMin, -1, kMin, kMin + 1, kMax},  // -2^63 times -1 is one past the top
        {kMin, 1, kMin + 1, kMin, kMin},
        {kMax, -2, kMax - 2, kMax, kMin},
        {-kMax, 2, -kMax + 2, kMin, kMin},
        {3037000500LL, 3037000500LL, 6074001000LL, 0, kMax},  // the square just past the top
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(saturatingSubtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(saturatingMultiply(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

TEST(CheckedNumberTest, PagesOfACountRoundUpWithoutOverflow) {
    struct Case {
        long long count, per, pages;
    };
    // Counts of zero or less have no pages, and neither has a page size of 0. For kMax, adding per
    // - 1 before dividing would overflow, so the rounding up must be done another way.
    const Case cases[] = {{0, 10, 0}, {-3, 10, 0}, {1, 10, 1}, {10, 10, 1}, {11, 10, 2},
                          {kMax, 10, kMax / 10 + 1}, {kMax, 1, kMax}, {5, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(ceilingDivide(c.count, c.per), c.pages) << c.count << " / " << c.per;
}

}  // namespace
