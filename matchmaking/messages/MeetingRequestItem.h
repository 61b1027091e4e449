#pragma once
#include <optional>
#include <string>

#include "core/records/ImgInfo.h"
#include "matchmaking/records/DatingAuthority.h"
#include "matchmaking/records/DatingFollower.h"

// One request as the message screens show it: its kind (1 hand-holding, 2 private
// data), the list it is in (1 received, 2 sent) and its record, which is a follower
// for hand-holding and an authority for private data. The two records share their
// shape; what the screens read of them is read here once.
struct MeetingRequestItem {
    enum Kind : long long { kHand = 1, kSecret = 2 };
    enum Direction : long long { kReceived = 1, kSent = 2 };

    long long type = kHand;
    long long status = kReceived;
    std::optional<DatingFollower> follower;
    std::optional<DatingAuthority> authority;

    static MeetingRequestItem of(DatingFollower record, long long direction);
    static MeetingRequestItem of(DatingAuthority record, long long direction);

    // The request's id ("applyId" of an answer).
    std::optional<long long> id() const;
    // The state code: "W", "Y", "N" or "X".
    const std::string& state() const;
    void setState(const std::string& state);
    const std::string& applyEmpNo() const;
    const std::string& applyEmpName() const;
    const std::string& empName() const;
    // The other person: the applicant of a received request, the requested member of a
    // sent one.
    const std::string& otherEmpNo() const;
    // The name a row shows: the applicant's when received, the requested member's when sent.
    const std::string& shownName() const;
    // The picture data of the person a row shows.
    const std::string& sex() const;
    const std::string& userImgPath() const;
    const std::optional<ImgInfo>& coverImgInfo() const;

private:
    template <class Field>
    const Field& field(Field DatingFollower::*f, Field DatingAuthority::*a) const;
};
