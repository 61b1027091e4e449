/*
 * Reads a theme's stored date texts and attachment JSON into typed values anew on each call, so
 * changed fields take effect at once.
 */
#include "news/contributions/ContributeInfo.h"

#include "core/ServerDate.h"

std::optional<hv::Date> ContributeInfo::startDay() const {
    return startDate ? ServerDate(*startDate).date() : std::nullopt;
}

std::optional<hv::Date> ContributeInfo::endDay() const {
    return endDate ? ServerDate(*endDate).date() : std::nullopt;
}

std::vector<FileInfo> ContributeInfo::files() const { return hv::recordsFromJson<FileInfo>(fileInfoList); }
