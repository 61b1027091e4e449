/*
 * Carries one cash gift, with marriage, birth and spouse particulars next to the amount and the
 * state. The amount and the dates are kept as text, while the id and the job age are numbers that
 * start at 0.
 */
#pragma once
#include <string>

#include "core/records/BaseProperties.h"
#include "platform/foundation/Record.h"

// One cash gift of the employee.
struct EmpCashGift : BaseProperties {
    long long empCashGiftId = 0;
    std::string empNo, rankInApply;
    long long jobAgeInApply = 0;
    std::string cashGiftAmount, cashKind, applyDate, marryDate, childBirthday, birthPermissionNo, spouseName,
        spouseIdNo, remark, spouseEmpNo, effectiveDate, applyState;

    HV_RECORD_DERIVED(EmpCashGift, BaseProperties, empCashGiftId, empNo, rankInApply, jobAgeInApply, cashGiftAmount,
                      cashKind, applyDate, marryDate, childBirthday, birthPermissionNo, spouseName, spouseIdNo,
                      remark, spouseEmpNo, effectiveDate, applyState)
};
