#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/records/FileInfo.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

// One contribution theme of the month (a call for articles or photos); the same record
// carries the employee's own rank and counts in the my-rank answer.
struct ContributeInfo {
    std::optional<std::string> contributeInfoId;
    std::optional<std::string> contributeSubject;
    std::optional<std::string> subjectDesc;
    std::optional<std::string> startDate;  // server date text, kept as received
    std::optional<std::string> endDate;
    std::optional<std::string> contributeType;  // "A" texts, "B" photos, else either
    std::optional<std::string> adviceEmpNo;
    std::optional<std::string> telephone;
    std::optional<std::string> affixGroupNo;
    hv::Json fileInfoList;  // attachment dictionaries, mapped when used
    std::optional<std::string> rankNum;
    std::optional<std::string> userConNum;
    std::optional<std::string> userAccessNum;

    HV_RECORD(ContributeInfo, contributeInfoId, contributeSubject, subjectDesc, startDate, endDate, contributeType,
              adviceEmpNo, telephone, affixGroupNo, fileInfoList, rankNum, userConNum, userAccessNum)

    // The dates read from the stored texts; nothing when absent or unreadable.
    std::optional<hv::Date> startDay() const;
    std::optional<hv::Date> endDay() const;
    std::vector<FileInfo> files() const;
};
