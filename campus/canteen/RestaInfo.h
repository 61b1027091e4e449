#pragma once
#include <memory>
#include <string>
#include <vector>

#include "campus/canteen/DishInfo.h"
#include "platform/foundation/Json.h"

// One node of the canteen's place tree: a position with its restaurants, or a sale
// area of a restaurant with its dishes. Numbers and names stay text as sent.
struct RestaInfo {
    std::string areaNo;  // sent as "restaNo"
    std::string areaName;
    std::string restaType, areaNoUp, restaInfoId;  // kept, not read
    std::vector<RestaInfo> children;
    std::vector<std::shared_ptr<DishInfo>> dishes;

    static constexpr const char* kListKey = "restarants";
    // The positions under "restarants", each with its restaurants (one level only).
    static std::vector<RestaInfo> placesFrom(const hv::Json& answer);
    // The sale areas under "restarants", each with its dishes.
    static std::vector<RestaInfo> saleAreasFrom(const hv::Json& answer);
    // The first position that has a restaurant, else null.
    static const RestaInfo* firstWithRestaurants(const std::vector<RestaInfo>& places);
};
