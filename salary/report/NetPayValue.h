#pragma once
#include <optional>
#include <string>
#include <string_view>

// A net pay as the report's chart shows it: the amount cut (not rounded) to whole
// cents, worked on the decimal text so that 1234.56 stays 1234.56.
struct NetPayValue {
    long long cents = 0;

    // The decimal text ("4108.62", "-12.5", " 7 ") cut down to cents (towards the
    // lower cent, as a floor); nothing when the text is not a plain decimal number.
    static std::optional<NetPayValue> fromText(std::string_view text);
    double value() const { return double(cents) / 100.0; }
    // The amount as a number is printed: no trailing zeros ("4108.6", "4000").
    std::string text() const;
};
