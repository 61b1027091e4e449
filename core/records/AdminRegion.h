#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/records/BaseProperties.h"

// One node of the administrative-region tree (province, city, district).
struct AdminRegion : BaseProperties {
    std::optional<long long> areaLevel;
    std::optional<long long> adminRegionId;
    std::string areaNo;    // what addresses and searches hold and send
    std::string areaName;  // shown in pickers
    std::string parentAreaNo;
    std::string leaf;
    hv::Json parent;       // the parent node as sent (rarely); the app never sets it
    hv::Json children;     // child regions as raw records

    HV_RECORD_DERIVED(AdminRegion, BaseProperties, areaLevel, adminRegionId, areaNo, areaName, parentAreaNo, leaf,
                      parent, children)

    // The children mapped to records: a province's cities, a city's districts.
    std::vector<AdminRegion> childRegions() const { return hv::recordsFromJson<AdminRegion>(children); }
};
