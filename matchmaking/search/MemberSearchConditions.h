#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"

// The member search's conditions and the rules of their pickers. Everything starts
// unchosen, and what is unchosen (or an empty text) travels as null.
struct MemberSearchConditions {
    std::string sex;  // "1" a man, "0" a woman
    std::string keyword;
    std::optional<long long> minAge, maxAge, minHeit, maxHeit;
    std::string degree;  // education code
    std::string province, city;

    // The request's condition keys, in the server's order (the page keys follow).
    hv::Json params() const;

    static constexpr const char* kAny = "不限";
    // "不限", then 18 to 98.
    static std::vector<std::string> ages();

    // What "確定" on the age wheels gives: the field's text and the bounds sent, or
    // nothing for a range that runs downwards.
    struct AgeChoice {
        std::string shown, min, max;
    };
    static std::optional<AgeChoice> ageChoice(const std::string& from, const std::string& to);
    // The bounds a height range's code holds ("156-160"); nothing without a hyphen.
    static std::optional<std::pair<std::string, std::string>> heightBounds(const std::string& code);
    // A region's name as the picker shows and the search sends it: without "自治區"
    // and "自治州".
    static std::string regionName(std::string name);
    // A bound as the search keeps it: a whole number, or nothing.
    static std::optional<long long> wholeNumber(const std::string& text);
};
