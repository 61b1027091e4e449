#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/CheckedNumber.h"
#include "platform/foundation/Json.h"

// An amount of money as whole cents, so that sums are exact. Every amount the server
// sends is read here and every amount a screen shows is written here.
class Money {
public:
    // How digits past the cents are treated.
    enum class Rounding { HalfAwayFromZero, Floor };

    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents); }
    // A decimal text ("12", "-3.5", "7.125", " 8.00 ") rounded half away from zero (or
    // down to the lower cent); nothing when it is not a plain decimal number.
    static std::optional<Money> parse(std::string_view text, Rounding rounding = Rounding::HalfAwayFromZero);
    // A server value that arrives as a number or as a decimal text; nothing when it is
    // neither (absent, null, other text).
    static std::optional<Money> fromJson(const hv::Json& value, Rounding rounding = Rounding::HalfAwayFromZero);
    // A binary floating amount, rounded to the nearest cent (half away from zero).
    static Money fromValue(double value);

    constexpr std::int64_t cents() const { return cents_; }
    // Two decimals: "12.50", "-0.05".
    std::string text() const;
    // One decimal, the cents rounded half away from zero: "106.5", "35.6" for 35.55.
    std::string tenths() const;
    // The fewest decimals that keep the cents: "12", "12.5", "12.05" (a price shown as
    // the server's plain number).
    std::string plain() const;
    // With its unit after it: "12.50元".
    std::string text(std::string_view unit) const { return text() + std::string(unit); }

    // Sums of a server's amounts stop at the ends of the range instead of wrapping.
    constexpr Money operator+(Money other) const { return Money(hv::saturatingAdd(cents_, other.cents_)); }
    constexpr Money operator-(Money other) const { return Money(hv::saturatingSubtract(cents_, other.cents_)); }
    constexpr Money operator*(std::int64_t times) const { return Money(hv::saturatingMultiply(cents_, times)); }
    Money& operator+=(Money other) { return *this = *this + other; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(std::int64_t cents) : cents_(cents) {}
    std::int64_t cents_ = 0;
};
