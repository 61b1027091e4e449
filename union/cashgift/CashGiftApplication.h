#pragma once
#include <optional>
#include <string>

#include "forms/model/FormHeader.h"

// A union member's application for the marriage gift ("1") or the birth gift ("2").
// Fields the client does not read (validDate, payMonth, creater, createrName) go back
// to the server as they came.
struct CashGiftApplication : FormHeader {
    std::optional<long long> cashgiftApplyBId;  // deletion by body id
    std::optional<long long> cashgiftApplyHId;  // state changes and the sign-off order
    std::string empSex;
    std::string mobilePhone;
    std::string applyLongevity;    // the grade at application time
    std::string applyLongevityId;
    std::optional<double> applyJobAge;  // seniority in years
    std::optional<double> applyAge;
    std::string prePerformance;    // "是": the performance check passed
    std::string cashType;          // "1" marriage, "2" birth
    std::string spouseName;
    std::string spouseId;
    std::string spouseEmpNo;       // only for a spouse employed in the group
    std::string registDate;        // marriage certificate, server date
    std::string childrenName;
    std::string childrenBirthDate;  // server date
    std::string childrenBirthno;
    std::string appendix;          // the attachment group
    std::string applyDate;
    std::string applyDeptNo;
    std::string validDate;
    std::string payMonth;
    std::string status;
    std::string statusDesc;
    std::optional<std::string> rejectReason;
    std::string creater;
    std::string createrName;

    HV_RECORD_DERIVED(CashGiftApplication, FormHeader, cashgiftApplyBId, cashgiftApplyHId, empSex, mobilePhone,
                      applyLongevity, applyLongevityId, applyJobAge, applyAge, prePerformance, cashType,
                      spouseName, spouseId, spouseEmpNo, registDate, childrenName, childrenBirthDate, childrenBirthno,
                      appendix, applyDate, applyDeptNo, validDate, payMonth, status, statusDesc, rejectReason, creater,
                      createrName)

    static constexpr const char* kMarriage = "1";
    static constexpr const char* kBirth = "2";
};
