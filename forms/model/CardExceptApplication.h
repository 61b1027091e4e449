#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "forms/model/FormHeader.h"

// One punch-card exception of the employee; it becomes an application once it has a
// form number.
struct CardExceptApplication : FormHeader {
    std::optional<long long> cardExceptApplyBId;
    std::optional<long long> cardExceptApplyHId;  // the sign-off order id
    std::optional<std::string> cardExceptApplyNo;  // absent while there is no application
    std::string cardExceptApplyStatus;             // empty while there is no application
    std::optional<std::string> rejectReason;
    std::string exceptionDate;
    std::string exceptionType;
    std::string exceptionTypeNo;  // "U" start of shift, "V" end of shift
    std::string exceptionTypeDesc;
    std::string workid;
    std::string workidDesc;
    std::string actualComeTime;
    std::string actualGoTime;
    std::string exceptionReason;
    std::string affixGroupNo;
    std::string isEnable;
    std::string creater;
    std::string createDate;
    std::string ownerDept;
    std::string modifyUser;
    std::string modifyDate;
    std::string applyDeptNo;
    std::string entranceGuardTime;
    std::string entranceGuardPos;

    HV_RECORD_DERIVED(CardExceptApplication, FormHeader, cardExceptApplyBId, cardExceptApplyHId, cardExceptApplyNo,
                      cardExceptApplyStatus, rejectReason, mobilePhoneNo, exceptionDate, exceptionType,
                      exceptionTypeNo, exceptionTypeDesc, workid, workidDesc, actualComeTime, actualGoTime,
                      exceptionReason, affixGroupNo, isEnable, creater, applyEmpName, applyEmpNo, createDate,
                      ownerDept, modifyUser, modifyDate, applyDeptNo, entranceGuardTime, entranceGuardPos)

    void setCardExceptApplyNo(std::string number) {
        formNo = number;
        cardExceptApplyNo = std::move(number);
    }
    void hvFieldSet(std::string_view key) {
        if (key == "cardExceptApplyNo") formNo = cardExceptApplyNo.value_or("");
    }
};
