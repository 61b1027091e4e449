/*
 * Carries one allowance of an employee; the amount and the dates stay text, and the detail screen
 * formats the dates only when it shows them.
 */
#pragma once
#include <string>

#include "core/records/BaseProperties.h"
#include "platform/foundation/Record.h"

// One allowance of the employee.
struct EmpAllowance : BaseProperties {
    long long empAlloanceId = 0;
    std::string empNo, examResults, allowanceKind, allowMoney, recordDate, effectiveDate, cancleDate, applyState,
        version, cnacleReason;

    HV_RECORD_DERIVED(EmpAllowance, BaseProperties, empAlloanceId, empNo, examResults, allowanceKind, allowMoney,
                      recordDate, effectiveDate, cancleDate, applyState, version, cnacleReason)
};
