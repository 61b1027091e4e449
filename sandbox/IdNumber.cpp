#include "sandbox/IdNumber.h"

#include <algorithm>

#include "platform/foundation/Text.h"

namespace hv::sandbox {

namespace {

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

char IdNumber::checkCharacter(std::string_view seventeenDigits) {
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kCheck[] = "10X98765432";
    int sum = 0;
    for (std::size_t i = 0; i < 17 && i < seventeenDigits.size(); ++i) sum += (seventeenDigits[i] - '0') * kWeights[i];
    return kCheck[sum % 11];
}

std::string IdNumber::widened(std::string_view text) {
    std::string id = Text::trim(text);
    for (char& c : id)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (id.size() != 15 || !allDigits(id)) return id;
    std::string wide = id.substr(0, 6) + "19" + id.substr(6);
    wide.push_back(checkCharacter(wide));
    return wide;
}

bool IdNumber::same(std::string_view one, std::string_view other) {
    const std::string a = widened(one);
    return !a.empty() && a == widened(other);
}

}  // namespace hv::sandbox
