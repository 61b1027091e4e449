#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "forms/model/FormHeader.h"

// A leave application. Also the row type of the leave-type and leave-class code
// look-ups, of which only the code and its text are filled.
struct LeaveApplication : FormHeader {
    std::optional<long long> leaveApplyBId;
    std::optional<long long> leaveApplyHId;  // key of deletion, state updates and the sign-off order
    std::string leaveFormNo;
    std::string leaveStartTime;
    std::string leaveEndTime;
    std::string applyType;           // 請假類型 code
    std::string applyTypeValueDesc;
    std::optional<double> applyDays;  // working days, an hour counts an eighth
    std::optional<long long> serialDays;
    std::string leaveType;           // 假別 code
    std::string leaveTypeValueDesc;
    std::string leaveReason;
    std::string agentEmpNo;
    std::string agentEmpName;
    std::string affixGroupNo;
    std::string applyDate;
    std::string applyDeptNo;
    std::string validDate;
    std::string leaveApplyStatus;
    std::string leaveApplyStatusDesc;
    std::optional<std::string> rejectReason;  // absent and empty differ in the texts shown
    std::string creater;
    std::optional<long long> totalCount;
    std::string scheduleStartDate;
    std::string scheduleEndDate;

    HV_RECORD_DERIVED(LeaveApplication, FormHeader, leaveApplyBId, leaveApplyHId, leaveFormNo, mobilePhoneNo, leaveStartTime,
                      leaveEndTime, applyType, applyTypeValueDesc, applyDays, serialDays, leaveType,
                      leaveTypeValueDesc, leaveReason, agentEmpNo, agentEmpName, affixGroupNo, applyDate, applyDeptNo,
                      validDate, leaveApplyStatus, leaveApplyStatusDesc, rejectReason, creater, totalCount,
                      scheduleStartDate, scheduleEndDate)

    // The server sends the form number under this name; it is the head's number too.
    void setLeaveFormNo(std::string number) {
        formNo = number;
        leaveFormNo = std::move(number);
    }
    void hvFieldSet(std::string_view key) {
        if (key == "leaveFormNo") formNo = leaveFormNo;
    }
};
