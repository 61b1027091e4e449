/*
 * Finds response headers with a linear scan and cuts the Content-Type value down to its bare media
 * type.
 */
#include "platform/net/HttpResponse.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace hv {

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    // Sizes are compared first, so a name that is merely a prefix does not match and the
    // comparison stays inside both texts; `name` need not be null-terminated.
    for (const auto& [k, v] : headers)
        if (k.size() == name.size() && strncasecmp(k.data(), name.data(), k.size()) == 0) return v;
    return std::nullopt;
}

std::string HttpResponse::contentType() const {
    auto value = header("Content-Type");
    if (!value) return {};
    // Without a ';' find() gives npos and substr keeps the whole value. " Text/HTML ; charset=x"
    // is cut to " Text/HTML ", then trimmed and lowered to "text/html".
    std::string type = value->substr(0, value->find(';'));
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    type.erase(type.begin(), std::find_if(type.begin(), type.end(), notSpace));
    type.erase(std::find_if(type.rbegin(), type.rend(), notSpace).base(), type.end());
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

}  // namespace hv
