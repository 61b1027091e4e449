#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// A mutual like: the other member of the pair and the two pictures.
struct DatingInterest {
    std::optional<long long> datingInterestId;
    std::optional<long long> datingMemberId;
    std::string empNo;  // the other member, whose page a tap opens
    std::string empName;
    std::string interestEmpNo;
    std::string userImgPath;      // the first circle
    std::string userLikeImgPath;  // the second circle
    std::optional<long long> totalCount;

    HV_RECORD(DatingInterest, datingInterestId, datingMemberId, empNo, empName, interestEmpNo, userImgPath,
              userLikeImgPath, totalCount)
};
