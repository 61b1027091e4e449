/*
 * Turns the search form's choices into request values and applies the rules of the pickers. The
 * picker helpers are static and work on plain text, so they can check a choice before anything is
 * stored; params then reads the stored fields and writes them all, chosen or not.
 */
#include "matchmaking/search/MemberSearchConditions.h"

#include "platform/foundation/Record.h"

namespace {
constexpr int kYoungest = 18, kOldest = 98;

hv::Json textOrNull(const std::string& text) { return text.empty() ? hv::Json() : hv::Json(text); }
hv::Json numberOrNull(const std::optional<long long>& n) { return n ? hv::Json(*n) : hv::Json(); }
}  // namespace

hv::Json MemberSearchConditions::params() const {
    hv::Json out = hv::Json::object();
    out["sex"] = textOrNull(sex);
    out["keyword"] = textOrNull(keyword);
    out["minAge"] = numberOrNull(minAge);
    out["maxAge"] = numberOrNull(maxAge);
    out["minHeit"] = numberOrNull(minHeit);
    out["maxHeit"] = numberOrNull(maxHeit);
    out["degree"] = textOrNull(degree);
    out["province"] = textOrNull(province);
    out["city"] = textOrNull(city);
    return out;
}

std::vector<std::string> MemberSearchConditions::ages() {
    std::vector<std::string> out{kAny};
    for (int age = kYoungest; age <= kOldest; ++age) out.push_back(std::to_string(age));
    return out;
}

// Text that does not parse as an integer gives nothing, which params later sends as null.
std::optional<long long> MemberSearchConditions::wholeNumber(const std::string& text) {
    long long value = 0;
    if (!hv::record_detail::parseInteger(text, value)) return std::nullopt;
    return value;
}

std::optional<MemberSearchConditions::AgeChoice> MemberSearchConditions::ageChoice(const std::string& from,
                                                                                   const std::string& to) {
    // An open lower end counts as 0, so it passes against any upper age. "30" to "25" is refused
    // because 30 > 25, while "25" to "25" is accepted.
    const long long low = from == kAny ? 0 : wholeNumber(from).value_or(0);
    if (to != kAny && low > wholeNumber(to).value_or(0)) return std::nullopt;
    AgeChoice choice;
    choice.shown = from == kAny && to == kAny ? std::string(kAny) : from + "-" + to;
    // Open ends become wide numeric bounds, though the shown text keeps the word: "30" with an
    // open upper end shows "30-不限" and gives "30" and "999".
    choice.min = from == kAny ? "1" : from;
    choice.max = to == kAny ? "999" : to;
    return choice;
}

std::optional<std::pair<std::string, std::string>> MemberSearchConditions::heightBounds(const std::string& code) {
    const auto hyphen = code.find('-');
    if (hyphen == std::string::npos) return std::nullopt;
    // Only the first hyphen splits, and neither half is checked: "156-160" gives "156" and "160",
    // while "180-" gives "180" and an empty text.
    return std::pair{code.substr(0, hyphen), code.substr(hyphen + 1)};
}

std::string MemberSearchConditions::regionName(std::string name) {
    // Each search starts again from the front until no match is left, so repeated suffixes go too:
    // "廣西壯族自治區" becomes "廣西壯族".
    for (const std::string suffix : {"自治區", "自治州"})
        for (auto at = name.find(suffix); at != std::string::npos; at = name.find(suffix))
            name.erase(at, suffix.size());
    return name;
}
