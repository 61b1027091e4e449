/*
 * Pins down the arithmetic and the writing of two value types. Money counts whole cents, so
 * rounding happens on reading and sums and products are exact after it. ServerDate has to show the
 * server's text as written, whatever zone the device is in. The tables pair inputs with results,
 * and their rows at the rounding limits and below zero tell one rounding rule from another.
 */
#include <gtest/gtest.h>

#include "core/Money.h"
#include "core/ServerDate.h"
#include "platform/foundation/TimeZone.h"

namespace {

TEST(MoneyTest, ReadsDecimalTextsAndServerNumbersExactly) {
    // cents is the result of the default rounding, floored that of Rounding::Floor. 7.125 is 712.5
    // cents, so 713 and 712; -3.051 is -305.1 cents, so -305 and, further from zero, -306.
    struct Case {
        const char* text;
        std::optional<std::int64_t> cents;
        std::optional<std::int64_t> floored;
    } cases[] = {{"12", 1200, 1200},     {"12.5", 1250, 1250}, {" 0.10 ", 10, 10},
                 {"7.125", 713, 712},    {"-3.05", -305, -305}, {"-3.051", -305, -306},
                 {"", std::nullopt, {}}, {"abc", std::nullopt, {}}, {"1.2.3", std::nullopt, {}}};
    for (const auto& c : cases) {
        auto read = Money::parse(c.text);
        EXPECT_EQ(read ? std::optional(read->cents()) : std::nullopt, c.cents) << c.text;
        auto floored = Money::parse(c.text, Money::Rounding::Floor);
        EXPECT_EQ(floored ? std::optional(floored->cents()) : std::nullopt, c.floored) << c.text;
    }
    // Numbers as the server sends them read as their decimal text, not as binary neighbours.
    EXPECT_EQ(Money::fromJson(hv::Json(0.1))->cents(), 10);
    // As a double 2.675 lies just below its text, at 2.67499..., which by itself would round to
    // 267 cents. Read as text it is 267.5 cents and gives 268.
    EXPECT_EQ(Money::fromJson(hv::Json(2.675))->cents(), 268);
    EXPECT_EQ(Money::fromJson(hv::Json(1999))->cents(), 199900);
    EXPECT_EQ(Money::fromJson(hv::Json("36.80"))->cents(), 3680);
    EXPECT_FALSE(Money::fromJson(hv::Json()).has_value());
    EXPECT_FALSE(Money::fromJson(hv::Json("n/a")).has_value());
}

TEST(MoneyTest, WritesTwoDecimalsWithItsUnit) {
    EXPECT_EQ(Money::fromCents(27210).text(), "272.10");
    EXPECT_EQ(Money::fromCents(-5).text(), "-0.05");
    EXPECT_EQ((Money::fromCents(1050) + Money::fromCents(-2000)).text("元"), "-9.50元");
    // As a double 0.3 * 3 falls slightly short of 0.9, and it still comes out as 90 cents.
    EXPECT_EQ(Money::fromValue(0.3 * 3).text(), "0.90");
}

TEST(MoneyTest, WritesOneDecimalRoundingTheCentsHalfAwayFromZero) {
    // 3555 cents are 355.5 tenths and round to 356, while 3554 gives 355. -4 rounds to zero and
    // loses its sign; -5 is exactly half a tenth and goes to -0.1.
    const std::pair<std::int64_t, const char*> cases[] = {
        {10650, "106.5"}, {3555, "35.6"}, {3554, "35.5"}, {0, "0.0"}, {4, "0.0"}, {-4, "0.0"}, {-5, "-0.1"}, {-3555, "-35.6"}};
    for (const auto& [cents, text] : cases) EXPECT_EQ(Money::fromCents(cents).tenths(), text) << cents;
    // Three tickets at 35.5 come to exactly 106.5, as cents, not as binary floats.
    EXPECT_EQ((Money::parse("35.5").value() * 3).tenths(), "106.5");
}

TEST(MoneyTest, WritesThePlainNumberWithTheFewestDecimalsThatKeepTheCents) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {1200, "12"}, {1250, "12.5"}, {1205, "12.05"}, {0, "0"}, {-50, "-0.5"}, {100000, "1000"}};
    for (const auto& [cents, text] : cases) EXPECT_EQ(Money::fromCents(cents).plain(), text) << cents;
}

TEST(ServerDateTest, ReadsTheServersTextAndShowsItAsWrittenInAnyZone) {
    // The destructor puts the device's zone back even when an ASSERT leaves the test early;
    // otherwise later tests would run in the last zone set here.
    struct RestoreZone {
        std::string previous = hv::TimeZone::device().name();
        ~RestoreZone() { hv::TimeZone::setDevice(previous); }
    } restore;
    for (const char* zone : {"Asia/Shanghai", "America/New_York", "UTC"}) {
        hv::TimeZone::setDevice(zone);
        ServerDate date("2016-03-08T07:05:09");
        ASSERT_TRUE(date.valid()) << zone;
        EXPECT_EQ(date.dayTitle(), "2016年03月08日") << zone;
        EXPECT_EQ(date.timeOfDay(), "07時05分") << zone;
        EXPECT_EQ(date.day(), "2016-03-08") << zone;
        EXPECT_EQ(date.text(), "2016-03-08T07:05:09") << zone;
        EXPECT_EQ(ServerDate::fromShown("2016-03-08", "yyyy-MM-dd").text(), "2016-03-08T00:00:00") << zone;
    }
    hv::TimeZone::setDevice("Asia/Shanghai");
    // A bare day is refused here, as the constructor wants date and time; fromShown() reads one
    // because it is told the pattern.
    for (const char* bad : {"", "2016-13-45T00:00:00", "2016-03-08", "yesterday"}) {
        EXPECT_FALSE(ServerDate(bad).valid()) << bad;
        EXPECT_EQ(ServerDate(bad).dayTitle(), "") << bad;
    }
}

}  // namespace
