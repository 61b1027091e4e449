#pragma once
#include <string>

#include "platform/foundation/Json.h"
#include "platform/media/ImageEncoding.h"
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

// The bytes of a small real picture (a JPEG of 4 x 3 grey pixels), for the uploads
// that take pictures only.
inline std::string samplePicture() {
    hv::RgbPixels pixels{4, 3, std::string(4 * 3 * 3, '\x80')};
    return hv::encodeJpeg(pixels, 80).value_or(std::string());
}

}  // namespace hv::test
