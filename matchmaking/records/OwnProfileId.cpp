/*
 * Keeps one profile id on the phone as a pair of user defaults, the id and its owner's employee
 * number, written and removed together. A lookup request fetches the logged-in employee's member,
 * keepFrom stores what the answer holds, and later checks read the pair without asking the server.
 */
#include "matchmaking/records/OwnProfileId.h"

#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/records/DatingMember.h"
#include "platform/foundation/UserDefaults.h"

void OwnProfileId::store(const std::optional<long long>& id, const std::string& owner) {
    auto& defaults = hv::UserDefaults::standard();
    // An id without an owner is removed as well, because forEmployee could never match it.
    if (id && !owner.empty()) {
        defaults.setInteger(kKey, *id);
        defaults.setString(kOwnerKey, owner);
    } else {
        defaults.removeObjectForKey(kKey);
        defaults.removeObjectForKey(kOwnerKey);
    }
    defaults.synchronize();
}

std::optional<long long> OwnProfileId::forEmployee(const std::string& userNo) {
    auto& defaults = hv::UserDefaults::standard();
    // The empty number is turned away first, since a missing owner reads as "" below and would
    // otherwise equal it.
    if (userNo.empty() || defaults.objectForKey(kKey).is_null()) return std::nullopt;
    if (defaults.stringForKey(kOwnerKey).value_or("") != userNo) return std::nullopt;
    return defaults.integerForKey(kKey);
}

bool OwnProfileId::loggedInHasProfile() {
    auto user = User::stored();
    return user && forEmployee(user->userNo).has_value();
}

ServerRequest OwnProfileId::lookup() {
    auto user = User::stored();
    return ServerRequest::post(MeetingBoard::kMemberPath).params(hv::Json{{"empNo", user ? user->userNo : std::string()}});
}

std::optional<long long> OwnProfileId::keepFrom(const hv::Json& answer) {
    auto user = User::stored();
    // Stays without a value when "datingMember" is missing or is no object, and store then removes
    // the earlier pair.
    std::optional<long long> id;
    if (const hv::Json* member = hv::jsonFind(answer, "datingMember"); member && member->is_object())
        id = hv::recordFromJson<DatingMember>(*member).datingMemberId;
    store(id, user ? user->userNo : std::string());
    return id;
}
