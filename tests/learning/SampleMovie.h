#pragma once
#include <cstdint>
#include <string>

namespace hv::test {

// The start of an MP4 file that runs `milliseconds`: a movie box with only its movie
// header, which is all the player reads.
inline std::string sampleMovie(std::uint32_t milliseconds) {
    std::string b;
    auto put = [&b](std::uint64_t v, int w) {
        for (int i = w - 1; i >= 0; --i) b.push_back(char((v >> (8 * i)) & 0xff));
    };
    put(116, 4);
    b += "moov";
    put(108, 4);
    b += "mvhd";
    put(0, 12);
    put(1000, 4);
    put(milliseconds, 4);
    b.append(80, '\0');
    return b;
}

}  // namespace hv::test
