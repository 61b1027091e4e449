#pragma once
#include <optional>

#include "core/records/BaseProperties.h"

// One participation number an employee holds in a draw.
struct BonusNoInfo : BaseProperties {
    std::optional<long long> bonusNoInfoId;
    std::optional<long long> bonusOrderId;
    std::optional<long long> bonusNo;

    HV_RECORD_DERIVED(BonusNoInfo, BaseProperties, bonusNoInfoId, bonusOrderId, bonusNo)
};
