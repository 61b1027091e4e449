#pragma once
#include <string>

#include "platform/foundation/Record.h"

// One special credit of the employee's training record.
struct SpecialCredit {
    std::string empNo;
    std::string creditNo;    // the credit's code
    std::string creditInfo;  // its description
    std::string specialScore;

    HV_RECORD(SpecialCredit, empNo, creditNo, creditInfo, specialScore)
};
