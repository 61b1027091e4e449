#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// The saved report of a report exam, sent back whole when it is saved again.
struct UserReportModel {
    std::optional<long long> userReportId;
    std::string paperNo;
    std::string userNo;
    std::optional<std::string> reportCont;  // none: nothing written yet
    std::optional<long long> reportTime;
    std::string testScore;
    std::string coursewareNo;

    HV_RECORD(UserReportModel, userReportId, paperNo, userNo, reportCont, reportTime, testScore, coursewareNo)
};
