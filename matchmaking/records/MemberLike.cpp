/*
 * Decides whether a viewer may like a member, explains a refusal, builds the request and records a
 * like that went through. The calls are meant to run in that order: check gives a reason, tell
 * shows it and returns true when the like must stop, request is for the case where it returns
 * false, and taken belongs after the server's acceptance because it changes the record at once.
 * Nothing is kept here between the calls.
 */
#include "matchmaking/records/MemberLike.h"

#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/records/DatingMember.h"
#include "matchmaking/records/MeetingRequestBody.h"
#include "matchmaking/records/OwnProfileId.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"

// The order decides what the person reads: a viewer without a profile who taps a member marked "Y"
// gets AlreadyLiked, not NoProfile.
MemberLike::Refusal MemberLike::check(const DatingMember& member, const User& viewer) {
    if (member.isLike == "Y") return Refusal::AlreadyLiked;
    if (!OwnProfileId::forEmployee(viewer.userNo)) return Refusal::NoProfile;
    if (member.isOwnFor(viewer)) return Refusal::Oneself;
    if (member.sameSexAs(viewer)) return Refusal::SameSex;
    return Refusal::None;
}

bool MemberLike::tell(Refusal refusal, const std::string& profileMessage) {
    const char* text = nullptr;
    switch (refusal) {
    case Refusal::None: return false;
    case Refusal::NoProfile: showProfileAlert(profileMessage); return true;
    case Refusal::AlreadyLiked: text = "已經喜歡對方了哟～"; break;
    case Refusal::Oneself: text = "自己不能喜歡自己哟～"; break;
    case Refusal::SameSex: text = "只能喜歡異性哟～"; break;
    }
    // After the tap has been handled, as the other messages of the module.
    hv::dispatchMain([message = std::string(text)] { MixUtil::showError(message); });
    return true;
}

void MemberLike::showProfileAlert(const std::string& message) {
    std::make_shared<hv::AlertView>(kProfileTitle, message, std::weak_ptr<hv::AlertViewDelegate>(), "確定")->show();
}

ServerRequest MemberLike::request(const DatingMember& member, const User& viewer) {
    return ServerRequest::post(MeetingBoard::kLikePath)
        .params(MeetingRequestBody().add("datingMemberId", member.datingMemberId).add("deptNo", viewer.deptNo).json())
        .busy(MeetingBoard::kBusyChanging);
}

void MemberLike::taken(DatingMember& member) {
    member.isLike = "Y";
    // The mutual message relies on the isLikeMe the record already holds; no new question goes to
    // the server.
    if (member.isLikeMe == "Y") hv::dispatchMain([] { MixUtil::showSuccess(kMutual); });
}
