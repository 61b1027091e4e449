/*
 * Reads the club application's id text as a number, if it can.
 */
#include "union/clubs/ClubRecord.h"

std::optional<long long> ClubRecord::enterId() const {
    long long value = 0;
    if (!unionEnterId || !hv::record_detail::parseInteger(*unionEnterId, value)) return std::nullopt;
    return value;
}
