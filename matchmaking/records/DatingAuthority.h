#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/records/ImgInfo.h"
#include "platform/foundation/Record.h"

// A request to see a member's private data; the same states as a hand-holding request.
struct DatingAuthority {
    std::optional<long long> datingAuthorityId;  // sent as "applyId" when answered
    std::optional<long long> datingMemberId;
    std::string applyEmpNo;
    std::string applyEmpName;
    std::string empNo;
    std::string status;
    std::optional<long long> auNum;
    std::string empName;
    std::string sex;
    std::optional<long long> imgGroupNo;
    std::vector<ImgInfo> imgList;
    std::string userImgPath;
    std::optional<ImgInfo> coverImgInfo;
    std::optional<long long> totalCount;

    HV_RECORD(DatingAuthority, datingAuthorityId, datingMemberId, applyEmpNo, applyEmpName, empNo, status, auNum,
              empName, sex, imgGroupNo, imgList, userImgPath, coverImgInfo, totalCount)
};
