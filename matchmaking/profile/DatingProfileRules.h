#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

struct DatingMember;

// The profile editor's small rules, apart from its views.
namespace DatingProfileRules {

constexpr const char* kHeightHint = "請輸入1-3位數字，如：160";
constexpr const char* kHeightRight = "check16";
constexpr const char* kHeightWrong = "wrong16";

// What a finished height entry does: 1 to 3 digits (trimmed) give the height, an empty
// entry leaves the stored one, anything else is refused.
enum class HeightEntry { Stored, Empty, Refused };
HeightEntry readHeight(const std::string& text, std::optional<long long>& height);

// The life-photo strip's content width: a place per photo and one for the add button,
// which goes once the strip is full.
double stripWidth(std::size_t lifePhotos);

// Where the browser opens: the cover first, then the life photos.
std::size_t browserIndex(bool forCover, std::size_t thumbnail, bool hasCover);

// The save's "datingMember": the profile's own fields only; counts, level, state,
// likes, requests and pictures are the server's.
hv::Json savedFields(const DatingMember& member);

}  // namespace DatingProfileRules
