#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One courseware of the learning catalogue: a course with its chapters on the learning
// server. Every learning list and the detail page read it.
struct CoursewareModel {
    std::string authorIntro;
    std::string authorName;
    std::optional<double> avgGradeNum;  // 0 to 5
    std::string classNo;
    std::string coursewareDesc;
    std::optional<long long> coursewareId;
    std::string coursewareName;
    std::string coursewareNo;  // what the detail page and every request about it take
    std::string coursewareSource;
    std::string coursewareType;
    std::string coverImgUrl;  // below the learning server's download folder
    std::string createDate;   // the server's text, as received
    std::string creater;
    std::string isEnable;
    std::string isTop;
    std::string juriLevel;
    std::string ownerDept;
    std::optional<double> stuLength;
    std::optional<double> stuScore;
    std::optional<double> stuValidLength;
    std::optional<long long> totalClickNum;
    std::string status;
    std::string className;

    HV_RECORD(CoursewareModel, authorIntro, authorName, avgGradeNum, classNo, coursewareDesc, coursewareId,
              coursewareName, coursewareNo, coursewareSource, coursewareType, coverImgUrl, createDate, creater,
              isEnable, isTop, juriLevel, ownerDept, stuLength, stuScore, stuValidLength, totalClickNum, status,
              className)
};
