#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// One node of the business-circle tree (a shopping area of the city); its children
// come raw under `circles`.
struct BusinessCircle : BaseProperties {
    std::optional<long long> businessCircleId;
    std::string circleNo;  // what the shop list sends
    std::string circleName;
    std::string circleNoUp;
    std::optional<long long> itemNo;
    std::string isLeaf;
    hv::Json circles;

    HV_RECORD_DERIVED(BusinessCircle, BaseProperties, businessCircleId, circleNo, circleName, circleNoUp, itemNo, isLeaf,
                      circles)

    const std::string& showName() const { return circleName; }
};
