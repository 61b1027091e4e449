#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One contribution of an employee to a union theme, as the server keeps it and as the
// forms send it back. Every field is optional: an unset field is left out of what is
// sent, an empty one is sent empty.
struct ContributeUserInfo {
    std::optional<std::string> userContributeId;
    std::optional<std::string> contributeInfoId;
    std::optional<std::string> contributeSubject;
    std::optional<std::string> contributeNo;
    std::optional<std::string> empNo;
    std::optional<std::string> empName;
    std::optional<std::string> empTelephone;
    std::optional<std::string> departmentLevelNo;
    std::optional<std::string> contributeType;  // "A" text, "B" photos
    std::optional<std::string> contributeName;
    std::optional<std::string> contributeDesc;
    std::optional<std::string> contributeDate;
    std::optional<std::string> contributeArticle;
    std::optional<std::string> photoPlace;
    std::optional<std::string> photoDate;  // "yyyy-MM-dd'T'00:00:00"
    std::optional<std::string> affixGroupNo;
    std::optional<std::string> status;  // "0" open, "S" under review, "2" accepted, "X" refused
    std::optional<std::string> rejectReason;

    HV_RECORD(ContributeUserInfo, userContributeId, contributeInfoId, contributeSubject, contributeNo, empNo,
              empName, empTelephone, departmentLevelNo, contributeType, contributeName, contributeDesc,
              contributeDate, contributeArticle, photoPlace, photoDate, affixGroupNo, status, rejectReason)
};
