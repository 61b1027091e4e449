#include "core/UnreadBadge.h"

#include <algorithm>
#include <array>
#include <climits>

#include "platform/foundation/Record.h"
#include "platform/ui/Application.h"
#include "platform/ui/TabBarItem.h"

namespace {

constexpr std::array<std::string_view, 7> kCountedTypes = {"A", "B", "C", "D", "E", "Y", "G"};

struct UnreadSums {
    long long counted = 0, other = 0;
};

UnreadSums unreadSums(const hv::Json& typeMessageCount) {
    UnreadSums sums;
    if (!typeMessageCount.is_object()) return sums;
    for (auto it = typeMessageCount.begin(); it != typeMessageCount.end(); ++it) {
        long long count = 0;
        if (!hv::record_detail::assign(count, it.value())) count = 0;
        long long& sum = UnreadBadge::isCountedType(it.key()) ? sums.counted : sums.other;
        // Counts come from the server: a huge one saturates rather than overflow.
        if (__builtin_add_overflow(sum, count, &sum)) sum = count > 0 ? LLONG_MAX : LLONG_MIN;
    }
    return sums;
}

int clampedBadge(long long n) { return int(std::clamp<long long>(n, 0, INT_MAX)); }

}  // namespace

std::optional<std::string> unreadBadgeText(const hv::Json& typeMessageCount) {
    UnreadSums sums = unreadSums(typeMessageCount);
    if (sums.counted >= 1) return std::to_string(sums.counted);
    if (sums.other >= 1) return std::string("!");
    return std::nullopt;
}

namespace UnreadBadge {

bool isCountedType(std::string_view messageType) {
    return std::find(kCountedTypes.begin(), kCountedTypes.end(), messageType) != kCountedTypes.end();
}

long long countedSum(const hv::Json& typeMessageCount) { return unreadSums(typeMessageCount).counted; }

void apply(const hv::Json* typeMessageCount, hv::TabBarItem* mineTab) {
    const hv::Json none;
    const hv::Json& counts = typeMessageCount ? *typeMessageCount : none;
    if (mineTab) mineTab->setBadgeValue(unreadBadgeText(counts));
    hv::Application::shared().setApplicationIconBadgeNumber(clampedBadge(countedSum(counts)));
}

void changeIconBadge(long long delta) {
    auto& app = hv::Application::shared();
    app.setApplicationIconBadgeNumber(clampedBadge(app.applicationIconBadgeNumber() + delta));
}

}  // namespace UnreadBadge
