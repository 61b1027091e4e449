#pragma once
#include <cstddef>
#include <optional>
#include <string>

// The fields the recognition engine read on one side of a resident ID card: side 1
// carries the holder's data, side 2 the issuing authority and the validity. A field
// the reading did not carry is none; texts are kept as read.
class IDInfo {
public:
    int type = 0;
    std::optional<std::string> code, name, gender, nation, address, issue, valid;

    // The record of a result of the engine (`count` bytes), when it shows side
    // `expectedSide`; none for the other side. Fields are read as GB18030; each one is
    // cut to what the engine's field buffer holds (255 bytes).
    static std::optional<IDInfo> fromResult(const unsigned char* result, std::size_t count, int expectedSide);
    static constexpr std::size_t kFieldBytes = 255;

    // Same side and the same texts of that side; a missing text never equals.
    bool isEqual(const IDInfo* other) const;
    // Every field of one side present and not empty.
    bool isOK() const;
};
