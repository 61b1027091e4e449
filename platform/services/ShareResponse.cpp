/*
 * Builds a share's outcome, deriving the code from the state so that the two agree: Failure gives
 * 500.
 */
#include "platform/services/ShareResponse.h"

namespace hv {

ShareResponse ShareResponse::make(State s, std::string target, std::string error) {
    ShareResponse r;
    r.state = s;
    r.code = s == State::Success ? kSuccessCode : s == State::Failure ? kFailureCode : kCancelCode;
    r.target = std::move(target);
    r.error = std::move(error);
    return r;
}

}  // namespace hv
