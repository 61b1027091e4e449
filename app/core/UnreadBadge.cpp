#include "app/core/UnreadBadge.h"

#include <algorithm>
#include <array>
#include <climits>

#include "platform/foundation/Record.h"

std::optional<std::string> unreadBadgeText(const hv::Json& typeMessageCount) {
    static constexpr std::array<std::string_view, 7> kListed = {"A", "B", "C", "D", "E", "Y", "G"};
    if (!typeMessageCount.is_object()) return std::nullopt;
    long long listed = 0, other = 0;
    for (auto it = typeMessageCount.begin(); it != typeMessageCount.end(); ++it) {
        long long count = 0;
        if (!hv::record_detail::assign(count, it.value())) count = 0;
        bool isListed = std::find(kListed.begin(), kListed.end(), it.key()) != kListed.end();
        long long& sum = isListed ? listed : other;
        // Counts come from the server: a huge one saturates rather than overflow.
        if (__builtin_add_overflow(sum, count, &sum)) sum = count > 0 ? LLONG_MAX : LLONG_MIN;
    }
    if (listed >= 1) return std::to_string(listed);
    if (other >= 1) return std::string("!");
    return std::nullopt;
}
