/*
 * Converts net pay between decimal text and whole cents.
 */
#include "salary/report/NetPayValue.h"

#include "core/Money.h"

std::optional<NetPayValue> NetPayValue::fromText(std::string_view text) {
    auto amount = Money::parse(text, Money::Rounding::Floor);
    if (!amount) return std::nullopt;
    return NetPayValue{amount->cents()};
}

std::string NetPayValue::text() const {
    std::string sign = cents < 0 ? "-" : "";
    // Negating in unsigned arithmetic keeps the lowest long long value from overflowing.
    unsigned long long magnitude = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : cents;
    std::string out = sign + std::to_string(magnitude / 100);
    unsigned long long frac = magnitude % 100;
    if (frac == 0) return out;
    // Cents of 60 print as ".6", 5 as ".05" and 62 as ".62".
    out += frac % 10 == 0 ? "." + std::to_string(frac / 10) : (frac < 10 ? ".0" : ".") + std::to_string(frac);
    return out;
}
