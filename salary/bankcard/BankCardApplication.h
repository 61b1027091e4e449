#pragma once
#include <string>
#include <string_view>

#include "forms/model/FormHeader.h"
#include "platform/foundation/Record.h"

// One bank-card change application. The form number and the applicant are mirrored
// into the common head, so the header block shows them under its own names.
struct BankCardApplication : FormHeader {
    long long debitCardApplyBId = 0;
    long long debitCardApplyHId = 0;
    std::string debitCardFormNo, previousBankCardNo, previousBankName, previousBankCardOwner, currentBankCardNo,
        currentBankName, currentBankCardOwner, changeReason, affixGroupNo, creater, createrName, createDate,
        debitCardApplyStatus, debitCardApplyStatusDesc, rejectReason, validDate, applyDate;

    HV_RECORD_DERIVED(BankCardApplication, FormHeader, debitCardApplyBId, debitCardApplyHId, debitCardFormNo,
                      previousBankCardNo, previousBankName, previousBankCardOwner, currentBankCardNo, currentBankName,
                      currentBankCardOwner, changeReason, affixGroupNo, creater, createrName, createDate,
                      debitCardApplyStatus, debitCardApplyStatusDesc, rejectReason, validDate, applyDate)

    void setDebitCardFormNo(std::string v) { debitCardFormNo = formNo = std::move(v); }
    void setCreater(std::string v) { creater = applyEmpNo = std::move(v); }
    void setCreaterName(std::string v) { createrName = applyEmpName = std::move(v); }
    // The mapper's hook: the same mirroring for records read from JSON.
    void hvFieldSet(std::string_view key) {
        if (key == "debitCardFormNo") formNo = debitCardFormNo;
        else if (key == "creater") applyEmpNo = creater;
        else if (key == "createrName") applyEmpName = createrName;
    }
};
