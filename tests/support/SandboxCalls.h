#pragma once
#include <string>

#include "platform/foundation/Json.h"
#include "sandbox/Sandbox.h"

namespace hv::test {

// A JSON POST to the sandbox's "/vlhb/<path>", as the app sends one: with the session's
// token when there is one. Answered in-process, without a socket.
inline hv::sandbox::Answer postToSandbox(hv::sandbox::Sandbox& sandbox, const std::string& path,
                                         const std::string& token, const hv::Json& body) {
    hv::sandbox::Request r;
    r.method = "POST";
    r.path = "vlhb/" + path;
    if (!token.empty()) r.headers.emplace("token", token);
    r.body = body.dump();
    return sandbox.dispatch(r);
}

}  // namespace hv::test
