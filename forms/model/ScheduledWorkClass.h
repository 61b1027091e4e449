#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// The shift an employee is scheduled for on one day; times are "yyyy-MM-dd HH:mm".
struct ScheduledWorkClass {
    static constexpr const char* kRestDay = "OT";

    std::optional<long long> workClassId;
    std::string workClassNo;
    std::string workClassName;
    std::string workStartTimeAm;
    std::string workEndTimeAm;
    std::string workStartTimePm;
    std::string workEndTimePm;
    std::string workDate;
    std::string empNo;

    HV_RECORD(ScheduledWorkClass, workClassId, workClassNo, workClassName, workStartTimeAm, workEndTimeAm,
              workStartTimePm, workEndTimePm, workDate, empNo)

    bool isRestDay() const { return workClassNo == kRestDay; }
};
