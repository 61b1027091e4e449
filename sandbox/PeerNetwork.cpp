#include "sandbox/PeerNetwork.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace hv::sandbox {

std::string networkOf(const std::string& address) {
    std::array<unsigned char, 16> bytes{};
    if (inet_pton(AF_INET, address.c_str(), bytes.data()) == 1)
        return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + ".0/24";
    // A zone ("fe80::1%eth0") names no other network.
    const std::string bare = address.substr(0, address.find('%'));
    if (inet_pton(AF_INET6, bare.c_str(), bytes.data()) != 1) return address;
    static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::equal(bytes.begin(), bytes.begin() + 12, kMapped))
        return std::to_string(bytes[12]) + "." + std::to_string(bytes[13]) + "." + std::to_string(bytes[14]) + ".0/24";
    char text[48];
    std::snprintf(text, sizeof text, "%x:%x:%x:%x::/64", bytes[0] << 8 | bytes[1], bytes[2] << 8 | bytes[3],
                  bytes[4] << 8 | bytes[5], bytes[6] << 8 | bytes[7]);
    return text;
}

}  // namespace hv::sandbox

namespace hv::sandbox {

namespace {

std::string addressKey(const std::string& kind, const std::string& address) { return kind + "\na " + address; }
std::string networkKeyOf(const std::string& kind, const std::string& address) {
    return kind + "\nn " + networkOf(address);
}

}  // namespace

std::size_t PeerSpending::spentLocked(const std::string& key, std::time_t since) {
    auto it = ledgers_.find(key);
    if (it == ledgers_.end()) return 0;
    Ledger& ledger = it->second;
    while (!ledger.entries.empty() && ledger.entries.front().when <= since) {
        ledger.total -= ledger.entries.front().amount;
        ledger.entries.pop_front();
    }
    if (ledger.entries.empty()) {
        ledgers_.erase(it);
        return 0;
    }
    return ledger.total;
}

void PeerSpending::forgetLocked(std::time_t now) {
    // Now and then, the ledgers that spent nothing within their window go, so that many
    // addresses each seen once leave nothing behind.
    if (now - forgotten_ < kForgetEvery && now >= forgotten_) return;
    forgotten_ = now;
    std::erase_if(ledgers_, [now](const auto& entry) {
        return entry.second.entries.empty() || entry.second.entries.back().when <= now - entry.second.window;
    });
}

bool PeerSpending::take(const std::string& kind, const std::string& address, std::time_t now,
                        const PeerAllowance& allowance, std::size_t amount) {
    const std::string mine = addressKey(kind, address), ours = networkKeyOf(kind, address);
    std::lock_guard lock(mutex_);
    forgetLocked(now);
    const std::time_t since = now - allowance.window;
    if (spentLocked(mine, since) + amount > allowance.perAddress || spentLocked(ours, since) + amount > allowance.perNetwork)
        return false;
    for (const auto& key : {mine, ours}) {
        Ledger& ledger = ledgers_[key];
        ledger.entries.push_back({now, amount});
        ledger.total += amount;
        ledger.window = allowance.window;
    }
    return true;
}

std::size_t PeerSpending::spent(const std::string& kind, const std::string& address, std::time_t now,
                                const PeerAllowance& allowance, bool ofNetwork) {
    std::lock_guard lock(mutex_);
    return spentLocked(ofNetwork ? networkKeyOf(kind, address) : addressKey(kind, address), now - allowance.window);
}

}  // namespace hv::sandbox
