/*
 * Turns profile input into values the editor can use: a checked height, a strip width, a browser
 * position and the JSON to save. The functions keep no state; readHeight alone writes to something
 * its caller owns.
 */
#include "matchmaking/profile/DatingProfileRules.h"

#include <algorithm>

#include "matchmaking/records/DatingMember.h"
#include "platform/foundation/Text.h"

namespace DatingProfileRules {

namespace {
// Must agree with the maximum the editor sets on its photo panel, also 12.
constexpr std::size_t kMostLifePhotos = 12;
constexpr double kPlace = 71, kStripEdge = 14;
}  // namespace

HeightEntry readHeight(const std::string& text, std::optional<long long>& height) {
    const std::string entry = hv::Text::trim(text);
    if (entry.empty()) return HeightEntry::Empty;
    // Digits and length are checked before stoll, so it cannot throw: " 172 " gives 172, while
    // "16a" and "1600" are refused and leave height as it was.
    const bool digits = std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || entry.size() > 3) return HeightEntry::Refused;
    height = std::stoll(entry);
    return HeightEntry::Stored;
}

double stripWidth(std::size_t lifePhotos) {
    // 3 photos give 4 places, 4 * 71 + 14 = 298; 11 and 12 photos both give 12 places and 866.
    const std::size_t places = lifePhotos >= kMostLifePhotos ? kMostLifePhotos : lifePhotos + 1;
    return static_cast<double>(places) * kPlace + kStripEdge;
}

std::size_t browserIndex(bool forCover, std::size_t thumbnail, bool hasCover) {
    if (forCover) return 0;
    // A cover takes index 0, so thumbnail 2 opens at 3 with one and at 2 without.
    return thumbnail + (hasCover ? 1 : 0);
}

hv::Json savedFields(const DatingMember& m) {
    hv::Json out = hv::Json::object();
    if (m.datingMemberId) out["datingMemberId"] = *m.datingMemberId;
    if (m.height) out["height"] = *m.height;
    const std::pair<const char*, const std::string*> texts[] = {
        {"empNo", &m.empNo},
        {"incomeRange", &m.incomeRange},
        {"incomeRangeName", &m.incomeRangeName},
        {"constellation", &m.constellation},
        {"bloodType", &m.bloodType},
        {"intresting", &m.intresting},
        {"loveDeclaration", &m.loveDeclaration},
        {"partnerRequirment", &m.partnerRequirment},
        {"weChatNo", &m.weChatNo},
        {"qqNo", &m.qqNo},
        {"imgGroupNo", &m.imgGroupNo},
        {"datBir", &m.datBir},
        {"isPersonalPublic", &m.isPersonalPublic},
    };
    // Empty texts are left out of the object instead of being sent as empty strings.
    for (const auto& [key, value] : texts)
        if (!value->empty()) out[key] = *value;
    return out;
}

}  // namespace DatingProfileRules
