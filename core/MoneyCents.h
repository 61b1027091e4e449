#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Amounts of money as whole cents, so that sums are exact.
class MoneyCents {
public:
    // How digits past the cents are treated.
    enum class Rounding { HalfAwayFromZero, Floor };
    // A decimal text ("12", "-3.5", "7.125", " 8.00 ") to cents, rounded half away
    // from zero (or down to the lower cent); nothing when it is not a plain decimal number.
    static std::optional<std::int64_t> parse(std::string_view text, Rounding rounding = Rounding::HalfAwayFromZero);
    // "%.2f" of the amount: "12.50", "-0.05".
    static std::string format(std::int64_t cents);
};
