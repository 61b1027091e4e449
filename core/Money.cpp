/*
 * Turns texts, JSON values and floating numbers into whole cents and writes cents back as text.
 * Decimal texts go through parse, and fromJson sends most fractional numbers there too, so that
 * they round by the same rules. The writers work on an unsigned magnitude and put the sign back at
 * the end, and plain trims what text wrote.
 */
#include "core/Money.h"
#include "platform/foundation/CheckedNumber.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>

std::optional<Money> Money::parse(std::string_view text, Rounding rounding) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t whole = 0, fraction = 0;
    int fractionDigits = 0;
    bool digits = false, point = false, roundUp = false, dropped = false;
    for (char c : text) {
        // A second point fails this test and is then refused below as a non-digit. ".5" and "5."
        // are accepted, but a lone "." has no digit and gives nothing.
        if (c == '.' && !point) { point = true; continue; }
        if (c < '0' || c > '9') return std::nullopt;
        digits = true;
        if (!point) {
            // Keeps the whole part near 9e16 at most, so that times 100 it stays under the 64-bit
            // limit of about 9.22e18. Larger amounts give nothing.
            if (whole > 90'000'000'000'000'000LL / 10) return std::nullopt;
            whole = whole * 10 + (c - '0');
        } else if (fractionDigits < 2) {
            fraction = fraction * 10 + (c - '0');
            ++fractionDigits;
        } else {
            // The third decimal alone decides the rounding up, while a non-zero digit anywhere
            // past the cents marks the amount as cut, which Floor needs.
            if (fractionDigits == 2) roundUp = c >= '5';
            dropped = dropped || c != '0';
            ++fractionDigits;
        }
    }
    if (!digits) return std::nullopt;
    while (fractionDigits < 2) { fraction *= 10; ++fractionDigits; }
    std::int64_t cents = whole * 100 + fraction;
    // Cutting digits moves a negative amount towards zero, so Floor takes one cent more: "-1.231"
    // becomes -124 cents, while "1.239" becomes 123.
    if (rounding == Rounding::Floor) return Money(negative ? -cents - (dropped ? 1 : 0) : cents);
    // Added before the sign is applied, so halves move away from zero: "-7.125" becomes -713
    // cents.
    cents += roundUp ? 1 : 0;
    return Money(negative ? -cents : cents);
}

std::optional<Money> Money::fromJson(const hv::Json& value, Rounding rounding) {
    if (value.is_number_integer()) return Money(hv::saturatingMultiply<std::int64_t>(value.get<std::int64_t>(), 100));
    if (value.is_number()) {
        // Through its shortest decimal text, so 0.1 reads as ten cents, not 9.99...
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", value.get<double>());
        std::string shortest = text;
        // Seventeen digits are enough to restore a double, so the loop finds a match by then;
        // 35.55 already reads back equal at four.
        for (int digits = 1; digits <= 17; ++digits) {
            std::snprintf(text, sizeof text, "%.*g", digits, value.get<double>());
            if (std::strtod(text, nullptr) == value.get<double>()) { shortest = text; break; }
        }
        // parse refuses exponents, and even 100.0 is written as "1e+02" at one digit, so such
        // numbers are rounded from the double itself.
        if (shortest.find_first_of("eE") != std::string::npos) return fromValue(value.get<double>());
        return parse(shortest, rounding);
    }
    if (value.is_string()) return parse(value.get<std::string>(), rounding);
    return std::nullopt;
}

Money Money::fromValue(double value) { return Money(hv::clampedInteger<std::int64_t>(std::round(value * 100))); }

std::string Money::text() const {
    std::int64_t cents = cents_;
    std::string sign = cents < 0 ? "-" : "";
    // Adding one before negating lets the lowest 64-bit value through, whose direct negation would
    // overflow.
    std::uint64_t magnitude = cents < 0 ? std::uint64_t(-(cents + 1)) + 1 : std::uint64_t(cents);
    std::string frac = std::to_string(magnitude % 100);
    if (frac.size() < 2) frac.insert(0, "0");
    return sign + std::to_string(magnitude / 100) + "." + frac;
}

std::string Money::tenths() const {
    const std::int64_t cents = cents_;
    const bool negative = cents < 0;
    std::uint64_t magnitude = negative ? std::uint64_t(-(cents + 1)) + 1 : std::uint64_t(cents);
    const std::uint64_t dimes = magnitude / 10 + (magnitude % 10 >= 5 ? 1 : 0);
    // The sign follows the rounded result, so -4 cents reads "0.0" and not "-0.0".
    const std::string sign = negative && dimes != 0 ? "-" : "";
    return sign + std::to_string(dimes / 10) + "." + std::to_string(dimes % 10);
}

// The point stops the trimming of zeros, so those of the whole part stay: "100.00" becomes "100."
// and then "100".
std::string Money::plain() const {
    std::string written = text();
    while (written.back() == '0') written.pop_back();
    if (written.back() == '.') written.pop_back();
    return written;
}
