#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One exam the employee can take or continue (a row of the online-exam list).
struct ExamOnLineModel {
    std::string coursewareNo;
    std::string coursewareName;
    std::string stuTime;  // the server's date-time, or empty
    std::optional<long long> testType;  // 1 paper exam, 2 report exam
    std::string isSubmit;               // "N": saved and not submitted
    std::optional<long long> testTime;  // attempts the server counts
    std::optional<double> stuScore;     // the courseware's study score

    HV_RECORD(ExamOnLineModel, coursewareNo, coursewareName, stuTime, testType, isSubmit, testTime, stuScore)
};
