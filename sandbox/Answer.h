#pragma once
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// What the sandbox sends back for one request.
struct Answer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;

    // Text that is not UTF-8 (a path or parameter as a client sent it) is answered with
    // replacement characters rather than ending the request with an exception.
    static Answer json(const Json& value, int status = 200) {
        return {status, "application/json", value.dump(-1, ' ', false, Json::error_handler_t::replace)};
    }
    // The campus server's error form: {"errormessage": text}.
    static Answer error(int status, const std::string& message) {
        return json(Json{{"errormessage", message}}, status);
    }
};

}  // namespace hv::sandbox
