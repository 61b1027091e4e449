#pragma once
#include <string>

#include "platform/foundation/Record.h"

// The common head of every HR application: who applies, for whom, and how to reach
// them. Application bodies derive from it and keep their own form-number field
// mirrored into `formNo` (see LeaveApplication), so the header block and every other reader of
// the head see the number under one name.
struct FormHeader {
    std::string formNo;
    std::string applyEmpNo;
    std::string applyEmpName;
    std::string empNo;
    std::string empName;
    std::string weChatNo;
    std::string mobilePhoneNo;

    HV_RECORD(FormHeader, formNo, applyEmpNo, applyEmpName, empNo, empName, weChatNo, mobilePhoneNo)
};
