#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/HttpRequest.h"

namespace hv {

// What the server answered: the final response after redirects.
struct HttpResponse {
    long status = 0;
    HttpPairs headers;   // in the order received
    std::string body;    // raw bytes (empty for a download written to its file)
    std::string url;     // final URL after redirects

    // First header of that name, compared case-insensitively.
    std::optional<std::string> header(std::string_view name) const;
    // The media type of "Content-Type", lower-case, without parameters
    // ("text/html; charset=UTF-8" gives "text/html"); "" when absent.
    std::string contentType() const;
    bool isSuccess() const { return status >= 200 && status <= 299; }
};

}  // namespace hv
