/*
 * Turns the raw change list into typed records in server order, giving an empty result when the
 * value is not a list.
 */
#include "profile/model/PersonalInfoApply.h"

#include "profile/model/PersonChangeField.h"

std::vector<PersonChangeField> PersonalInfoApply::changes() const {
    std::vector<PersonChangeField> out;
    if (!changeFields.is_array()) return out;
    // Items that are not objects are skipped, so the result can be shorter than changeFields.
    for (const auto& entry : changeFields)
        if (entry.is_object()) out.push_back(hv::recordFromJson<PersonChangeField>(entry));
    return out;
}
