#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// One favourite of a user: which record (`sourceId`) of which kind (`sourceType`:
// "A" announcement, "B" group-buy ware, "C" shop) it marks. The requests carry only
// the type code and the source id, and the list answer carries the source records,
// so screens rarely build one.
struct UserFavorite : BaseProperties {
    std::optional<long long> userFavoriteId;
    std::string userNo;
    std::optional<long long> sourceId;
    std::string sourceType;

    HV_RECORD_DERIVED(UserFavorite, BaseProperties, userFavoriteId, userNo, sourceId, sourceType)
};
