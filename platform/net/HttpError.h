#pragma once
#include <optional>
#include <string>

#include "platform/net/HttpResponse.h"

namespace hv {

// Why a request failed. `response` is present whenever the server answered (a
// Status failure always has it, with its body); it is absent for NoAnswer, where
// no complete answer arrived.
struct HttpError {
    enum class Kind {
        NoAnswer,   // refused, closed, timed out, DNS or TLS failure
        Status,     // answered with a status outside 200..299
        Cancelled,  // the client shut down before the request finished
        File,       // a download's file or a multipart file could not be read or written
        TooLarge,   // the answer (or download) went past the client's size limit
    };
    Kind kind = Kind::NoAnswer;
    std::string description;
    std::optional<HttpResponse> response;

    long status() const { return response ? response->status : 0; }
};

}  // namespace hv
