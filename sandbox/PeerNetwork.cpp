/*
 * Spending is kept in ledgers in one map, two for each kind of act: one for the address and one
 * for the network derived from it. Taking checks all charges against both ledgers before it enters
 * anything, under one lock, so a refusal leaves no entry behind. Giving back finds entries by
 * their time and amount, so it needs the same time and charges that were taken.
 */
#include "sandbox/PeerNetwork.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

namespace hv::sandbox {

std::string networkOf(const std::string& address) {
    std::array<unsigned char, 16> bytes{};
    if (inet_pton(AF_INET, address.c_str(), bytes.data()) == 1)
        return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + ".0/24";
    // A zone ("fe80::1%eth0") names no other network.
    const std::string bare = address.substr(0, address.find('%'));
    if (inet_pton(AF_INET6, bare.c_str(), bytes.data()) != 1) return address;
    static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    // A mapped address carries its IPv4 bytes in places 12 to 15, so both spellings of one host
    // share a budget.
    if (std::equal(bytes.begin(), bytes.begin() + 12, kMapped))
        return std::to_string(bytes[12]) + "." + std::to_string(bytes[13]) + "." + std::to_string(bytes[14]) + ".0/24";
    char text[48];
    // Each group joins two bytes, the high one first: 0x20 and 0x01 print as 2001.
    std::snprintf(text, sizeof text, "%x:%x:%x:%x::/64", bytes[0] << 8 | bytes[1], bytes[2] << 8 | bytes[3],
                  bytes[4] << 8 | bytes[5], bytes[6] << 8 | bytes[7]);
    return text;
}

}  // namespace hv::sandbox

namespace hv::sandbox {

namespace {

// The "a " and "n " marks keep the two ledgers apart even when networkOf returns the address
// unchanged.
std::string addressKey(const std::string& kind, const std::string& address) { return kind + "\na " + address; }
std::string networkKeyOf(const std::string& kind, const std::string& address) {
    return kind + "\nn " + networkOf(address);
}

}  // namespace

// The caller holds mutex_. Expired entries are dropped from the front, so this relies on entries
// standing in order of time. With a window of 60 at time 100, an entry of 40 is gone and one of 41
// still counts.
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

PeerVerdict PeerSpending::take(const std::string& address, std::time_t now, std::initializer_list<PeerCharge> charges) {
    std::lock_guard lock(mutex_);
    forgetLocked(now);
    std::size_t place = 0;
    for (const PeerCharge& charge : charges) {
        const std::time_t since = now - charge.allowance.window;
        // Reaching the allowance is allowed: with 10 allowed and 8 spent, a charge of 2 passes and
        // one of 3 is refused.
        if (spentLocked(addressKey(charge.kind, address), since) + charge.amount > charge.allowance.perAddress)
            return {PeerVerdict::Refused::Address, place};
        if (spentLocked(networkKeyOf(charge.kind, address), since) + charge.amount > charge.allowance.perNetwork)
            return {PeerVerdict::Refused::Network, place};
        ++place;
    }
    for (const PeerCharge& charge : charges) {
        if (charge.amount == 0) continue;
        for (const auto& key : {addressKey(charge.kind, address), networkKeyOf(charge.kind, address)}) {
            Ledger& ledger = ledgers_[key];
            ledger.entries.push_back({now, charge.amount});
            ledger.total += charge.amount;
            ledger.window = charge.allowance.window;
        }
    }
    return {};
}

void PeerSpending::giveBack(const std::string& address, std::time_t now, std::initializer_list<PeerCharge> charges) {
    std::lock_guard lock(mutex_);
    for (const PeerCharge& charge : charges)
        for (const auto& key : {addressKey(charge.kind, address), networkKeyOf(charge.kind, address)}) {
            auto it = ledgers_.find(key);
            if (it == ledgers_.end()) continue;
            auto& entries = it->second.entries;
            // The latest entry of that instant and amount: the one this act added.
            auto entry = std::find_if(entries.rbegin(), entries.rend(), [&](const Spent& spent) {
                return spent.when == now && spent.amount == charge.amount;
            });
            if (entry == entries.rend()) continue;
            it->second.total -= entry->amount;
            // A reverse iterator's base lies one past its element, hence the step on before the
            // erase.
            entries.erase(std::next(entry).base());
        }
}

}  // namespace hv::sandbox
