#pragma once
#include <set>
#include <string>
#include <variant>

#include "platform/foundation/Json.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpResponse.h"

// The JSON reader every request of the app reads its answer with: an answer counts
// only when its content type is one of the accepted ones and its body parses as
// JSON (top-level fragments allowed, null values kept).
class ResponseJsonReader {
public:
    static ResponseJsonReader init();

    const std::set<std::string>& acceptableContentTypes() const { return types_; }
    // The answer's JSON, or an error that carries the response (so the failure
    // handler sees its status and body).
    std::variant<hv::Json, hv::HttpError> read(const hv::HttpResponse& response) const;

private:
    std::set<std::string> types_;
};
