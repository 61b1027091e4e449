#pragma once
#include <string>

#include "core/records/BaseProperties.h"

// One purchase of the meal-card day list.
struct EcardDetails : BaseProperties {
    std::string date, money;

    HV_RECORD_DERIVED(EcardDetails, BaseProperties, date, money)
};
