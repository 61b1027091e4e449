/*
 * Checks an answer's content type, then parses its body. Both refusals carry the response and the
 * same error kind, so they differ by message alone.
 */
#include "core/ResponseJsonReader.h"

#include <algorithm>

// A reader made without this accepts no type and refuses every answer.
ResponseJsonReader ResponseJsonReader::init() {
    ResponseJsonReader reader;
    reader.types_ = {"application/json", "text/json", "text/javascript", "text/html", "text/plain"};
    return reader;
}

std::variant<hv::Json, hv::HttpError> ResponseJsonReader::read(const hv::HttpResponse& response) const {
    std::string type = response.contentType();
    // The set holds lower-case names and compares exactly, so "Text/HTML" would be refused without
    // this.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!types_.count(type)) {
        return hv::HttpError{hv::HttpError::Kind::Status,
                             "Request failed: unacceptable content-type: " + type, response};
    }
    auto json = hv::parseJson(response.body);
    if (!json) {
        return hv::HttpError{hv::HttpError::Kind::Status, "The data couldn't be read because it isn't in the correct format.",
                             response};
    }
    return std::move(*json);
}
