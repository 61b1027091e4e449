#include "sandbox/IdNumber.h"

#include <algorithm>

#include "platform/foundation/Text.h"

namespace hv::sandbox {

namespace {

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The shape of an 18-character number: 17 digits and a check digit or "X".
bool eighteen(std::string_view id) {
    return id.size() == 18 && allDigits(id.substr(0, 17)) && ((id[17] >= '0' && id[17] <= '9') || id[17] == 'X');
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
    const std::string a = widened(one), b = widened(other);
    if (a.empty()) return false;
    // The check character is worked out from the 17 digits before it, so they alone name
    // the person: a number typed or stored with a wrong check character still names hers.
    if (eighteen(a) && eighteen(b)) return a.compare(0, 17, b, 0, 17) == 0;
    return a == b;
}

}  // namespace hv::sandbox
