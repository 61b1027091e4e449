#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// What the sandbox sends back for one request.
struct Answer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent in chunks without a "Content-Length", as a server that does not know the length.
    bool withoutLength = false;
    // Sent at most this fast (bytes a second), so a person sees a download take its time; 0: at once.
    std::size_t bytesPerSecond = 0;

    // Text that is not UTF-8 (a path or parameter as a client sent it) is answered with
    // replacement characters rather than ending the request with an exception.
    static Answer json(const Json& value, int status = 200) {
        return {status, "application/json", value.dump(-1, ' ', false, Json::error_handler_t::replace)};
    }
    // The campus server's error form: {"errormessage": text}. A request no screen of the
    // app sends (a malformed body, a forged key) is answered so, with a 4xx status.
    static Answer error(int status, const std::string& message) {
        return json(Json{{"errormessage", message}}, status);
    }
    // What the app shows a person in words: the status its failure handler reads the
    // text from. Every refusal a person can meet through a screen (a bound, a state, a
    // date rule, a repeat) is answered here, never as a 4xx, which the app shows only as
    // an unknown fault.
    static constexpr int kRefusalStatus = 551;
    static Answer refusal(const std::string& message) { return error(kRefusalStatus, message); }
};

}  // namespace hv::sandbox
