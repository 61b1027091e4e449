#pragma once
#include <string>

#include "core/records/BaseProperties.h"

// One leave record; in the statistics answer, one leave type's total days.
struct LeaveRecord : BaseProperties {
    std::string lavEmp, lavHld, lavDays, lavBegtime, lavEndtime, lavCause, lavBanbegdate, lavBanenddate, lavPlace,
        empBran, lavCount, eclsDate, lavHour;

    HV_RECORD_DERIVED(LeaveRecord, BaseProperties, lavEmp, lavHld, lavDays, lavBegtime, lavEndtime, lavCause,
                      lavBanbegdate, lavBanenddate, lavPlace, empBran, lavCount, eclsDate, lavHour)
};
