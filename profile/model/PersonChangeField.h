#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One changed field of a personal-data change application: the column, its shown name,
// the value HR holds and the value asked for.
struct PersonChangeField {
    std::optional<long long> personChangeFieldId;
    std::optional<long long> personalInfoApplyBId;
    std::string changedFieldNo;
    std::string changedFieldName;
    std::string previousValue;
    std::string currentValue;

    HV_RECORD(PersonChangeField, personChangeFieldId, personalInfoApplyBId, changedFieldNo, changedFieldName,
              previousValue, currentValue)
};
