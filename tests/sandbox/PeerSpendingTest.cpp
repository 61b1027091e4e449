#include <gtest/gtest.h>

#include <string>

#include "sandbox/PeerNetwork.h"

using namespace hv::sandbox;

namespace {

constexpr PeerAllowance kTwoAndThree{2, 3, 3600};

struct Asked {
    const char* what;
    const char* address;
    std::time_t at;
    PeerVerdict::Refused refused;
};

// The counter decides both shares itself: an address's own, then its network's (a /24, a
// /64) over all its addresses; what it refused is not counted, and an hour later the
// shares are whole again.
TEST(PeerSpending, DecidesTheAddresssAndTheNetworksShareAndCountsNothingRefused) {
    using R = PeerVerdict::Refused;
    PeerSpending spending;
    const Asked steps[] = {
        {"an address's first", "10.1.1.1", 0, R::Nothing},
        {"its second", "10.1.1.1", 1, R::Nothing},
        {"its third: past the address's two", "10.1.1.1", 2, R::Address},
        {"a neighbour's first: the network's third", "10.1.1.2", 3, R::Nothing},
        {"another neighbour: past the network's three", "10.1.1.3", 4, R::Network},
        {"and again: what was refused was not counted", "10.1.1.3", 5, R::Network},
        {"another network", "10.1.2.1", 6, R::Nothing},
        {"an IPv6 address", "fd00:1:2:3::1", 7, R::Nothing},
        {"its /64's second address", "fd00:1:2:3::2", 8, R::Nothing},
        {"its /64's third", "fd00:1:2:3::3", 9, R::Nothing},
        {"its /64's fourth: past the network's three", "fd00:1:2:3::4", 10, R::Network},
        {"the network an hour after its first", "10.1.1.3", 3600, R::Nothing},
        {"its second", "10.1.1.3", 3601, R::Nothing},
        {"its third: past the address's two", "10.1.1.3", 3602, R::Address},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const PeerVerdict verdict = spending.take(step.address, step.at, {{"sheets", kTwoAndThree}});
        EXPECT_EQ(verdict.refused, step.refused);
        EXPECT_EQ(bool(verdict), step.refused == R::Nothing);
    }
}

// Charges asked together are counted together or not at all: the refusal names the
// first that would pass its allowance; an amount is counted whole; a charge of nothing
// spends nothing; what was given back is free again.
TEST(PeerSpending, CountsChargesTogetherOrNotAtAllAndTakesBackWhatWasGivenBack) {
    using R = PeerVerdict::Refused;
    PeerSpending spending;
    const PeerAllowance bytes{100, 150, 3600};
    auto upload = [&](const char* address, std::time_t at, std::size_t amount, std::size_t groups) {
        return spending.take(address, at, {{"bytes", bytes, amount}, {"groups", kTwoAndThree, groups}});
    };
    EXPECT_TRUE(upload("10.2.2.1", 0, 100, 1));
    PeerVerdict verdict = upload("10.2.2.1", 1, 1, 0);
    EXPECT_EQ(verdict.refused, R::Address);
    EXPECT_EQ(verdict.charge, 0u);
    EXPECT_TRUE(upload("10.2.2.2", 2, 10, 1));
    EXPECT_TRUE(upload("10.2.2.2", 3, 0, 1));
    // The groups refuse the network's fourth: its 30 bytes stay free for the network.
    verdict = upload("10.2.2.3", 4, 30, 1);
    EXPECT_EQ(verdict.refused, R::Network);
    EXPECT_EQ(verdict.charge, 1u);
    EXPECT_TRUE(upload("10.2.2.3", 5, 40, 0));
    verdict = upload("10.2.2.3", 6, 1, 0);
    EXPECT_EQ(verdict.refused, R::Network);
    EXPECT_EQ(verdict.charge, 0u);

    // A charge given back at its instant is free again, for the address and its network.
    spending.giveBack("10.2.2.3", 5, {{"bytes", bytes, 40}, {"groups", kTwoAndThree, 0}});
    EXPECT_TRUE(upload("10.2.2.4", 7, 40, 0));
    EXPECT_FALSE(upload("10.2.2.4", 8, 1, 0));
}

}  // namespace
