#include "app/core/UnreadBadge.h"

#include <array>

#include "platform/foundation/Record.h"

std::optional<std::string> unreadBadgeText(const hv::Json& typeMessageCount) {
    static constexpr std::array<std::string_view, 7> kListed = {"A", "B", "C", "D", "E", "Y", "G"};
    if (!typeMessageCount.is_object()) return std::nullopt;
    long long listed = 0, other = 0;
    for (auto it = typeMessageCount.begin(); it != typeMessageCount.end(); ++it) {
        long long count = 0;
        if (!hv::record_detail::assign(count, it.value())) count = 0;
        bool isListed = std::find(kListed.begin(), kListed.end(), it.key()) != kListed.end();
        (isListed ? listed : other) += count;
    }
    if (listed >= 1) return std::to_string(listed);
    if (other >= 1) return std::string("!");
    return std::nullopt;
}
