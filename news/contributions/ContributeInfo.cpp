#include "news/contributions/ContributeInfo.h"

#include "core/MixUtil.h"

std::optional<hv::Date> ContributeInfo::startDay() const {
    return startDate ? MixUtil::convertStringToDate(*startDate) : std::nullopt;
}

std::optional<hv::Date> ContributeInfo::endDay() const {
    return endDate ? MixUtil::convertStringToDate(*endDate) : std::nullopt;
}

std::vector<FileInfo> ContributeInfo::files() const { return hv::recordsFromJson<FileInfo>(fileInfoList); }
