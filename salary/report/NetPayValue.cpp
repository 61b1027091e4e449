#include "salary/report/NetPayValue.h"

std::optional<NetPayValue> NetPayValue::fromText(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long whole = 0, fraction = 0;
    int fractionDigits = 0;
    bool digits = false, point = false, dropped = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        digits = true;
        if (!point) {
            if (whole > 90'000'000'000'000'000LL / 10) return std::nullopt;
            whole = whole * 10 + (c - '0');
        } else if (fractionDigits < 2) {
            fraction = fraction * 10 + (c - '0');
            ++fractionDigits;
        } else if (c != '0') {
            dropped = true;
        }
    }
    if (!digits) return std::nullopt;
    while (fractionDigits < 2) {
        fraction *= 10;
        ++fractionDigits;
    }
    long long cents = whole * 100 + fraction;
    // A floor: a negative amount with cut digits goes one cent further down.
    if (negative) cents = -cents - (dropped ? 1 : 0);
    return NetPayValue{cents};
}

std::string NetPayValue::text() const {
    std::string sign = cents < 0 ? "-" : "";
    unsigned long long magnitude = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : cents;
    std::string out = sign + std::to_string(magnitude / 100);
    unsigned long long frac = magnitude % 100;
    if (frac == 0) return out;
    out += frac % 10 == 0 ? "." + std::to_string(frac / 10) : (frac < 10 ? ".0" : ".") + std::to_string(frac);
    return out;
}
