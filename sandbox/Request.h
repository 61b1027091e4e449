#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

namespace hv::sandbox {

// One request as a handler sees it.
struct Request {
    std::string method;                           // "GET" or "POST"
    std::string path;                             // without the leading slash: "vlhb/login/doLogin.action"
    std::multimap<std::string, std::string> headers;  // names in lower case
    std::multimap<std::string, std::string> params;   // query and form parameters
    std::string body;
    // File parts of a multipart body (its text fields are in `params`).
    struct File {
        std::string name, fileName, contentType, content;
    };
    std::vector<File> files;
    std::string userNo;  // the account of a valid "token" header, empty without one

    // The body read as JSON; null when it is empty or not JSON.
    Json json() const {
        if (auto parsed = parseJson(body)) return *parsed;
        return nullptr;
    }
    // A parameter from the JSON body, else from the query or form.
    std::string param(const std::string& name) const {
        Json j = json();
        if (j.is_object() && j.contains(name)) return jsonAsText(j[name]);
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    }
    // An integer parameter; `fallback` when it is absent or not a whole number.
    long long intParam(const std::string& name, long long fallback = 0) const {
        long long value = 0;
        return record_detail::parseInteger(param(name), value) ? value : fallback;
    }
    // The rows [first, end) of `count` that the request's "page" (from 1) and "pageSize"
    // (10 when absent or outside 1-100) ask for.
    std::pair<std::size_t, std::size_t> pageSlice(std::size_t count) const {
        const long long page = std::max(intParam("page", 1), 1LL);
        long long size = intParam("pageSize", 10);
        if (size < 1 || size > 100) size = 10;
        const std::size_t skip = std::min<std::size_t>(std::size_t(page - 1), count) * std::size_t(size);
        const std::size_t first = std::min(skip, count);
        return {first, std::min(count, first + std::size_t(size))};
    }
};

}  // namespace hv::sandbox
