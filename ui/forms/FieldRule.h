#pragma once
#include <cstddef>
#include <functional>
#include <string>

// A check of one field's shown text with the message the person reads when it fails.
struct FieldRule {
    std::function<bool(const std::string& shown)> passes;
    std::string message;

    // Something other than spaces was entered or picked.
    static FieldRule required(std::string message);
    // From `least` to `most` UTF-16 units as typed, spaces included.
    static FieldRule lengthWithin(std::size_t least, std::size_t most, std::string message);
    // At most `limit` UTF-16 units once the surrounding spaces are cut (the server's measure).
    static FieldRule atMost(std::size_t limit, std::string message);
};
