#include "union/clubs/ClubJoinButton.h"

#include "union/clubs/ClubRecord.h"

ClubJoinButton ClubJoinButton::lookFor(const ClubRecord& club) {
    const auto& status = club.status;
    if (status == std::string("2")) {
        // Joined; the approved application opens only when it has a number.
        const bool numbered = club.formNo && !club.formNo->empty();
        return {"已加入", numbered};
    }
    if (status == std::string("S")) return {"審核中", std::nullopt};
    if (club.isUnionMember == std::string("N") || !status || status == std::string("0"))
        return {"加入社團", std::nullopt};
    return {};
}
