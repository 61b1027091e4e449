#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/records/ImgInfo.h"
#include "matchmaking/records/DatingAuthority.h"
#include "matchmaking/records/DatingFollower.h"
#include "platform/foundation/Record.h"

struct User;

// A matchmaking member's profile, with what the server adds for the viewer: whether
// each likes the other and their hand-holding and private-data requests.
struct DatingMember {
    std::optional<long long> datingMemberId;  // absent while the employee has no profile
    std::string empNo;
    std::string incomeRange;
    std::string incomeRangeName;
    std::optional<long long> height;  // centimetres
    std::string constellation;
    std::string constellationName;
    std::string bloodType;
    std::string bloodTypeName;
    std::string intresting;
    std::string loveDeclaration;
    std::string partnerRequirment;
    std::string weChatNo;
    std::string qqNo;
    std::string mobilePhone;
    std::string status;
    std::optional<long long> memberLvl;
    std::string lastMatchDate;
    std::optional<long long> likeNum;
    std::string imgGroupNo;
    std::string empName;
    std::string datBir;  // server date text
    std::string sex;     // "0" a woman, "1" a man
    std::string degress;
    std::string degressName;
    std::string idCardAddress;
    std::string orgnizeName;
    std::vector<ImgInfo> imgList;
    std::string matchState;
    std::string ownerDept;
    std::optional<DatingFollower> datFollower;    // the viewer's request to this member
    std::optional<DatingFollower> datMyFollower;  // this member's request to the viewer
    std::optional<DatingAuthority> datAuthority;  // the viewer's private-data request
    std::string userImgPath;
    std::optional<ImgInfo> coverImgInfo;
    std::optional<long long> totalCount;
    std::string isPersonalPublic;
    std::string isLike;
    std::string isLikeMe;

    HV_RECORD(DatingMember, datingMemberId, empNo, incomeRange, incomeRangeName, height, constellation,
              constellationName, bloodType, bloodTypeName, intresting, loveDeclaration, partnerRequirment, weChatNo,
              qqNo, mobilePhone, status, memberLvl, lastMatchDate, likeNum, imgGroupNo, empName, datBir, sex, degress,
              degressName, idCardAddress, orgnizeName, imgList, matchState, ownerDept, datFollower, datMyFollower,
              datAuthority, userImgPath, coverImgInfo, totalCount, isPersonalPublic, isLike, isLikeMe)

    // The viewer is this member.
    bool isOwnFor(const User& viewer) const;
    // The viewer has this member's sex (text equality).
    bool sameSexAs(const User& viewer) const;
    // The private data may show: public, granted to the viewer, or the viewer's own.
    bool privateDataVisibleTo(const User& viewer) const;
    // The life photos: the pictures that are not the cover, in the server's order.
    std::vector<ImgInfo> lifePhotos() const;
};
