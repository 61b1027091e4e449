#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One exam result (a row of the result list).
struct ResultQueryModel {
    std::string coursewareNo;
    std::string coursewareName;
    std::string stuTime;
    std::optional<long long> testType;  // 1 paper exam, 2 report exam
    std::string isSubmit;               // "N": the last attempt is saved, not submitted
    std::optional<long long> status;    // report exams: 1 under review, 2 failed, 3 and 4 passed
    std::optional<double> passScore;
    std::optional<double> testScore;  // paper: the score; report: 0 差, 1 良, 2 優
    std::optional<long long> testTime;
    std::optional<long long> allowRepeatTime;
    std::string createDate;  // empty for a null date
    std::optional<double> stuScore;
    std::optional<double> totalScore;

    HV_RECORD(ResultQueryModel, coursewareNo, coursewareName, stuTime, testType, isSubmit, status, passScore,
              testScore, testTime, allowRepeatTime, createDate, stuScore, totalScore)
};
