#pragma once
#include <string>

#include "platform/foundation/Record.h"

// One learner's place in a study ranking.
struct UserStudyRanking {
    std::string rankingNum;  // from "1"
    std::string userNo;
    std::string empNo;
    std::string empName;
    std::string studyLength;  // milliseconds
    std::string empSex;       // "1" male, anything else female
    std::string portraitPath;

    HV_RECORD(UserStudyRanking, rankingNum, userNo, empNo, empName, studyLength, empSex, portraitPath)
};
