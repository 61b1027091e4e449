#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One allowed value of a respondent-identity question.
struct EmpProperty {
    std::optional<long long> propertyId;
    std::string propertyNo;
    std::string propertyValue;  // stored in the answer
    std::string propertyDesc;   // shown to the user

    HV_RECORD(EmpProperty, propertyId, propertyNo, propertyValue, propertyDesc)
};
