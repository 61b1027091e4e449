#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One hardship-aid application of the member as the server reports it. The member only
// reads it: applicant, helped employee, kind, amount, reason, handling state and, for a
// rejected one, why. Absent keys stay empty.
struct SuccourApplication {
    using Text = std::optional<std::string>;
    std::optional<double> seniority;
    std::optional<long long> succourApplyId;
    Text formNo, applyNo;
    Text succourType;  // "1" poor employee, "2" lineal relative, "3" hospital visit, "4" condolence
    Text costNo, mobilePhone, applyDate, empNo;
    std::optional<double> age;
    Text state;  // "0"/"1" open, "S" sign-off, "2" settlement, "3" cash ready, "4" closed, "X" rejected
    Text progress, isEnable, creater, createDate, ownerDept, modifyUser, modifyDate, empName, applyEmpName,
        stateDesc;
    Text succourReason;  // shown for kinds "1" and "3" only
    Text checkMoney;     // yuan, shown as the server wrote it
    Text rejectReason;

    HV_RECORD(SuccourApplication, seniority, succourApplyId, formNo, applyNo, succourType, costNo, mobilePhone,
              applyDate, empNo, age, state, progress, isEnable, creater, createDate, ownerDept, modifyUser,
              modifyDate, empName, applyEmpName, stateDesc, succourReason, checkMoney, rejectReason)
};
