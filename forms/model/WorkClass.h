#pragma once
#include <string>

#include "platform/foundation/Record.h"

// A shift definition; times are "HH:mm".
struct WorkClass {
    std::string workClassName;
    std::string workClassNo;
    std::string workEndTimeAm;
    std::string workEndTimePm;    // end of the shift
    std::string workStartTimeAm;  // start of the shift
    std::string workStartTimePm;

    HV_RECORD(WorkClass, workClassName, workClassNo, workEndTimeAm, workEndTimePm, workStartTimeAm, workStartTimePm)
};
