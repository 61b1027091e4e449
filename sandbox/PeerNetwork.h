#pragma once
#include <cstddef>
#include <ctime>
#include <deque>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>

namespace hv::sandbox {

// The network an address belongs to, as a budget kept per address counts it as well: one
// holder of a whole network has many addresses but one network. "a.b.c.0/24" for IPv4
// (an IPv4 address mapped into IPv6 too), the first four groups and "::/64" for IPv6; an
// address that reads as neither is its own network.
std::string networkOf(const std::string& address);

// What one address, and one network (networkOf), may spend of one kind of act within a
// window of time: so many acts, or bytes, or milliseconds of work.
struct PeerAllowance {
    std::size_t perAddress = 0;
    std::size_t perNetwork = 0;
    std::time_t window = 24 * 3600;
};

// One act's cost to an address and its network: `amount` of `kind` within `allowance`
// (none: the act spends nothing of that kind this time).
struct PeerCharge {
    std::string kind;
    PeerAllowance allowance;
    std::size_t amount = 1;
};

// What `take` decided: counted, or refused by the address's or the network's allowance
// of one charge (its place among those asked).
struct PeerVerdict {
    enum class Refused { Nothing, Address, Network };
    Refused refused = Refused::Nothing;
    std::size_t charge = 0;
    explicit operator bool() const { return refused == Refused::Nothing; }
};

// The one place where what anyone without a login spends is counted and decided, by
// address and by network, for every kind of act (an anonymous sheet, a filing, an
// upload's bytes, a picture's decoding time): a route asks `take` before it keeps or does
// anything and obeys its answer, so that no network's share can fill a budget the others
// need. What an address or a network was refused is not counted, so each holds at most
// its allowance of entries.
class PeerSpending {
public:
    // Counts every charge for the address and its network at `now` (the campus clock's
    // seconds), or, when any would pass its allowance within its window, none: the first
    // such charge is named, its address's allowance before its network's.
    [[nodiscard]] PeerVerdict take(const std::string& address, std::time_t now,
                                   std::initializer_list<PeerCharge> charges);
    // Gives back what `take` counted at `now` for an act that was then refused for what
    // it held.
    void giveBack(const std::string& address, std::time_t now, std::initializer_list<PeerCharge> charges);

private:
    struct Spent {
        std::time_t when = 0;
        std::size_t amount = 0;
    };
    struct Ledger {
        std::deque<Spent> entries;
        std::size_t total = 0;
        std::time_t window = 0;
    };
    std::size_t spentLocked(const std::string& key, std::time_t since);
    void forgetLocked(std::time_t now);

    std::mutex mutex_;
    std::map<std::string, Ledger> ledgers_;  // by kind, then "a " and the address or "n " and the network
    std::time_t forgotten_ = 0;
    static constexpr std::time_t kForgetEvery = 3600;
};

}  // namespace hv::sandbox
