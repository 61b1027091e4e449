#pragma once
#include <map>
#include <string>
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
};

}  // namespace hv::sandbox
