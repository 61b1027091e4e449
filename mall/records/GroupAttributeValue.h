#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// One value an attribute of group goods offers.
struct GroupAttributeValue : BaseProperties {
    std::optional<long long> groupAttributeValueId;
    std::optional<long long> groupAttributeId;
    std::string attributeValue;

    HV_RECORD_DERIVED(GroupAttributeValue, BaseProperties, groupAttributeValueId, groupAttributeId, attributeValue)
};
