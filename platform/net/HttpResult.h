#pragma once
#include <optional>

#include "platform/net/HttpError.h"
#include "platform/net/HttpResponse.h"

namespace hv {

// Outcome of a blocking request: `response` whenever the server answered,
// `error` on any failure (then `error->response` repeats the response).
struct HttpResult {
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
    bool ok() const { return !error.has_value(); }
};

}  // namespace hv
