#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "forms/model/FormHeader.h"

// A certificate application (the marriage-and-birth certificate among others).
struct CertificateApplication : FormHeader {
    std::optional<long long> certificateApplyBId;
    std::optional<long long> certificateApplyHId;  // key of state updates and the sign-off order
    std::string certificateFormNo;
    std::string applyDate;
    std::string validDate;
    std::string applyDeptNo;
    std::string certificateApplyStatus;
    std::string cerApplyStatusDesc;  // the text last shown in the list; the form reads it
    std::optional<std::string> rejectReason;
    std::string mobilePhone;  // as saved with the certificate, besides the head's mobilePhoneNo
    std::string certificateType;
    std::string certificateReason;
    std::optional<bool> isCheck;
    std::string certificateTypeDesc;
    std::optional<long long> totalCount;
    std::string corpNo;
    std::string marryCondition;  // "A" 初婚 ... "F" 未婚
    std::string registDate;
    std::string partnerName;
    std::string partnerIdNumber;
    std::string partnerSex;  // "1" male, "0" female
    std::string partnerDepartment;
    std::string childName;
    std::string childSex;
    std::string childBirthday;
    std::string childBirthNo;
    std::string childIdNumber;
    std::string affixNo;

    HV_RECORD_DERIVED(CertificateApplication, FormHeader, certificateApplyBId, certificateApplyHId, certificateFormNo,
                      applyDate, validDate, applyDeptNo, certificateApplyStatus, cerApplyStatusDesc, rejectReason,
                      mobilePhone, weChatNo, certificateType, certificateReason, isCheck, certificateTypeDesc,
                      totalCount, corpNo, marryCondition, registDate, partnerName, partnerIdNumber, partnerSex,
                      partnerDepartment, childName, childSex, childBirthday, childBirthNo, childIdNumber, affixNo)

    void setCertificateFormNo(std::string number) {
        formNo = number;
        certificateFormNo = std::move(number);
    }
    void hvFieldSet(std::string_view key) {
        if (key == "certificateFormNo") formNo = certificateFormNo;
    }
};
