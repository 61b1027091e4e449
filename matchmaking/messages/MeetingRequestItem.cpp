#include "matchmaking/messages/MeetingRequestItem.h"

MeetingRequestItem MeetingRequestItem::of(DatingFollower record, long long direction) {
    MeetingRequestItem item;
    item.type = kHand;
    item.status = direction;
    item.follower = std::move(record);
    return item;
}

MeetingRequestItem MeetingRequestItem::of(DatingAuthority record, long long direction) {
    MeetingRequestItem item;
    item.type = kSecret;
    item.status = direction;
    item.authority = std::move(record);
    return item;
}

template <class Field>
const Field& MeetingRequestItem::field(Field DatingFollower::*f, Field DatingAuthority::*a) const {
    static const Field none{};
    if (follower) return (*follower).*f;
    if (authority) return (*authority).*a;
    return none;
}

std::optional<long long> MeetingRequestItem::id() const {
    return field(&DatingFollower::datingFollowerId, &DatingAuthority::datingAuthorityId);
}

const std::string& MeetingRequestItem::state() const { return field(&DatingFollower::status, &DatingAuthority::status); }

void MeetingRequestItem::setState(const std::string& state) {
    if (follower) follower->status = state;
    if (authority) authority->status = state;
}

const std::string& MeetingRequestItem::applyEmpNo() const {
    return field(&DatingFollower::applyEmpNo, &DatingAuthority::applyEmpNo);
}

const std::string& MeetingRequestItem::applyEmpName() const {
    return field(&DatingFollower::applyEmpName, &DatingAuthority::applyEmpName);
}

const std::string& MeetingRequestItem::empName() const { return field(&DatingFollower::empName, &DatingAuthority::empName); }

const std::string& MeetingRequestItem::otherEmpNo() const {
    return status == kReceived ? applyEmpNo() : field(&DatingFollower::empNo, &DatingAuthority::empNo);
}

const std::string& MeetingRequestItem::shownName() const { return status == kReceived ? applyEmpName() : empName(); }

const std::string& MeetingRequestItem::sex() const { return field(&DatingFollower::sex, &DatingAuthority::sex); }

const std::string& MeetingRequestItem::userImgPath() const {
    return field(&DatingFollower::userImgPath, &DatingAuthority::userImgPath);
}

const std::optional<ImgInfo>& MeetingRequestItem::coverImgInfo() const {
    return field(&DatingFollower::coverImgInfo, &DatingAuthority::coverImgInfo);
}
