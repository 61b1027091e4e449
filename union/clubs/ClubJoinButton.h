#pragma once
#include <optional>
#include <string>

struct ClubRecord;

// What a club page's join button says for the member's relation to the club: its title
// and whether it may be tapped; nothing where the button keeps what it showed.
struct ClubJoinButton {
    std::optional<std::string> title;
    std::optional<bool> enabled;

    static ClubJoinButton lookFor(const ClubRecord& club);
};
