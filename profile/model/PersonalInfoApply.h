#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

struct PersonChangeField;

// A personal-data change application: one kind of data ("A" to "E"), the fields it
// changes and its state. `changeFields` is held as the server sent it (a list of
// dictionaries); `changes()` reads it as records.
struct PersonalInfoApply {
    std::optional<long long> personalInfoApplyBId;
    std::optional<long long> personalInfoApplyHId;
    std::string empNo;
    std::string empName;
    std::string mobilePhone;
    std::string weChatNo;
    std::string affixGroupNo;
    hv::Json changeFields;
    std::string applyDate;
    std::string creater;
    std::string createrName;
    std::string personalInfoFormNo;
    std::string personalInfoApplStatus;
    std::string rejectReason;
    std::string applyType;
    std::string applyDeptNo;

    HV_RECORD(PersonalInfoApply, personalInfoApplyBId, personalInfoApplyHId, empNo, empName, mobilePhone, weChatNo,
              affixGroupNo, changeFields, applyDate, creater, createrName, personalInfoFormNo,
              personalInfoApplStatus, rejectReason, applyType, applyDeptNo)

    std::vector<PersonChangeField> changes() const;
};
