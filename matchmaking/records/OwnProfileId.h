#pragma once
#include <optional>
#include <string>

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
};
