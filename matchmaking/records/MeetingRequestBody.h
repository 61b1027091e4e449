#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

// A request body whose keys keep their order and leave out only the values that are
// missing: one absent value never drops the keys after it.
class MeetingRequestBody {
public:
    MeetingRequestBody& add(const char* key, const std::string& value);
    MeetingRequestBody& add(const char* key, const std::optional<long long>& value);
    const hv::Json& json() const { return body_; }

private:
    hv::Json body_ = hv::Json::object();
};
