#pragma once
#include <string>

namespace hv {

// How one share ended. `code` follows the kits' convention: 200 is success.
struct ShareResponse {
    enum class State { Success, Failure, Cancel };
    static constexpr int kSuccessCode = 200;
    static constexpr int kFailureCode = 500;
    static constexpr int kCancelCode = 5005;

    State state = State::Cancel;
    int code = kCancelCode;
    std::string target;  // the platform's name
    std::string error;   // empty unless failed

    static ShareResponse make(State s, std::string target, std::string error = {});
};

}  // namespace hv
