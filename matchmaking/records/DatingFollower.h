#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/records/ImgInfo.h"
#include "platform/foundation/Record.h"

// A hand-holding request between two members. `status`: "W" waiting, "Y" accepted,
// "N" refused, "X" broken up.
struct DatingFollower {
    std::optional<long long> datingFollowerId;  // sent as "applyId" when answered
    std::optional<long long> datingMemberId;
    std::string applyEmpNo;  // who asked
    std::string applyEmpName;
    std::string empNo;  // who was asked
    std::string matchDate;
    std::string status;
    std::string empName;
    std::string sex;
    std::optional<long long> imgGroupNo;
    std::vector<ImgInfo> imgList;
    std::string userImgPath;
    std::optional<ImgInfo> coverImgInfo;
    std::optional<long long> totalCount;

    HV_RECORD(DatingFollower, datingFollowerId, datingMemberId, applyEmpNo, applyEmpName, empNo, matchDate, status,
              empName, sex, imgGroupNo, imgList, userImgPath, coverImgInfo, totalCount)
};
