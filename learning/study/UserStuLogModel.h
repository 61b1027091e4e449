#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One courseware the learner studied, with the study and exam state.
struct UserStuLogModel {
    std::optional<long long> userStuLogId;
    std::string userNo;
    std::string coursewareNo;
    std::string stuTime;  // server date text
    std::string stuRate;  // whole percent
    std::string status;   // "0" studying ... "5" credit obtained
    std::string coursewareName;
    std::string testType;
    std::string stuScore;
    std::string stuItemArrStr;
    std::string className;
    std::string coverImgUrl;
    long long totalStudyLength = 0;  // milliseconds

    HV_RECORD(UserStuLogModel, userStuLogId, userNo, coursewareNo, stuTime, stuRate, status, coursewareName, testType,
              stuScore, stuItemArrStr, className, coverImgUrl, totalStudyLength)
};
