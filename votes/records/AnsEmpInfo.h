#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// The answer to one respondent-identity question: the chosen value's `propertyValue`.
struct AnsEmpInfo {
    std::optional<long long> ansEmpInfoId;    // present on stored answers only
    std::optional<long long> paperAnsHeadId;  // present on stored answers only
    std::optional<long long> targetEmpPropId;
    std::string propVal;

    HV_RECORD(AnsEmpInfo, ansEmpInfoId, paperAnsHeadId, targetEmpPropId, propVal)
};
