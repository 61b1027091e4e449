/*
 * Builds a JSON body through chained calls; empty strings are left out, but a present zero is
 * sent.
 */
#include "matchmaking/records/MeetingRequestBody.h"

MeetingRequestBody& MeetingRequestBody::add(const char* key, const std::string& value) {
    if (!value.empty()) body_[key] = value;
    return *this;
}

MeetingRequestBody& MeetingRequestBody::add(const char* key, const std::optional<long long>& value) {
    if (value) body_[key] = *value;
    return *this;
}
