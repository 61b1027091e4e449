#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/records/WaresSetDetail.h"

// One set menu a ware consists of, with its items in the server's order.
struct WaresSetType {
    std::optional<long long> waresSetTypeId;
    std::optional<long long> shopWaresId;
    std::string setTypeName;  // the title above the set's items
    std::string setRemark;
    std::vector<WaresSetDetail> details;

    HV_RECORD(WaresSetType, waresSetTypeId, shopWaresId, setTypeName, setRemark, details)
};
