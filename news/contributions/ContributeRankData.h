#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One row of a ranking or counts table: an employee, or a product division.
struct ContributeRankData {
    std::optional<std::string> empNo;
    std::optional<std::string> empName;
    std::optional<std::string> departmentLevelNo;
    std::optional<std::string> topDeptName;
    std::optional<long long> userConNum;
    std::optional<long long> userAccessNum;
    std::optional<long long> deptConNum;
    std::optional<long long> accessNum;
    std::optional<std::string> rankNum;
    std::optional<std::string> portraitPath;
    std::optional<std::string> empSex;

    HV_RECORD(ContributeRankData, empNo, empName, departmentLevelNo, topDeptName, userConNum, userAccessNum,
              deptConNum, accessNum, rankNum, portraitPath, empSex)

    // The division's acceptance rate, "37.5%"; "0.0%" when nothing was submitted
    // (a division without contributions has accepted none).
    std::string accessRate() const;
};
