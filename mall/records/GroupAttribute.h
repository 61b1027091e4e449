#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// One attribute of group goods a buyer picks a value of before ordering; its values
// come raw under `groupAttributeValue` (GroupAttributeValue records).
struct GroupAttribute : BaseProperties {
    std::optional<long long> groupAttributeId;
    std::optional<long long> groupGoodsId;
    std::string attTypeName;
    hv::Json groupAttributeValue;

    HV_RECORD_DERIVED(GroupAttribute, BaseProperties, groupAttributeId, groupGoodsId, attTypeName, groupAttributeValue)
};
