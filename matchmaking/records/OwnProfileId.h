#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

class ServerRequest;

// The logged-in employee's own matchmaking profile id, kept in the user default
// "datingMemberId" with the employee number it belongs to beside it, so that another
// employee logged in on the same phone never passes for having a profile.
class OwnProfileId {
public:
    static constexpr const char* kKey = "datingMemberId";
    static constexpr const char* kOwnerKey = "datingMemberIdOwner";

    // Stores `id` for `owner`, or removes it when there is none.
    static void store(const std::optional<long long>& id, const std::string& owner);
    // The id stored for `userNo`; nothing when none is, or it was stored for another.
    static std::optional<long long> forEmployee(const std::string& userNo);
    // Whether the logged-in employee has a profile of their own.
    static bool loggedInHasProfile();
    // The logged-in employee's own member, asked of the server.
    static ServerRequest lookup();
    // Keeps the id of the member in a lookup's answer for the logged-in employee, or
    // removes the stored one when the answer has none; gives the id.
    static std::optional<long long> keepFrom(const hv::Json& answer);
};
