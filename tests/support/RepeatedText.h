#pragma once
#include <string>

namespace hv::test {

// `piece` written `count` times: texts at and past a length rule.
inline std::string repeated(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

}  // namespace hv::test
