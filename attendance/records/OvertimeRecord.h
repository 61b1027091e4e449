#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// One overtime record; in the statistics answer, one overtime type's total hours.
// Block 1 is the pre-reported overtime, block 2 what was actually reported.
struct OvertimeRecord : BaseProperties {
    std::string empNo, wkDate, typNo, sttNo;
    std::string bgTime1, edTime1, wkTimeNum1;
    // Absent (nullopt) and empty differ: the list keeps both apart.
    std::optional<std::string> bgTime2;
    std::string edTime2, wkTimeNum2;
    std::string msttNo, memo, lastModify, wkTime, totalWkTime, wkCount;

    HV_RECORD_DERIVED(OvertimeRecord, BaseProperties, empNo, wkDate, typNo, sttNo, bgTime1, edTime1, wkTimeNum1,
                      bgTime2, edTime2, wkTimeNum2, msttNo, memo, lastModify, wkTime, totalWkTime, wkCount)

    // Whether the record carries an actually reported block to show.
    bool hasSecondBlock() const { return bgTime2 && !bgTime2->empty(); }
};
