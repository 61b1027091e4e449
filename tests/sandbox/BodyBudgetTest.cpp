#include <gtest/gtest.h>

#include <string>

#include "sandbox/BodyBudget.h"

using hv::sandbox::BodyBudget;

namespace {

// Bytes are held against the budget over all peers and against each peer's share; what
// one peer lets go of is another's again, and a peer never lets go of another's bytes.
TEST(BodyBudget, HoldsUpToTheBudgetAndEachPeersShare) {
    struct Step {
        const char* what;
        const char* peer;
        long long bytes;  // held when positive, let go of when negative
        bool held;
        std::size_t total, ofPeer;
    } steps[] = {
        {"a body within the share", "a", 30, true, 30, 30},
        {"the rest of the share", "a", 10, true, 40, 40},
        {"a byte past the share", "a", 1, false, 40, 40},
        {"another peer's share", "b", 40, true, 80, 40},
        {"a third peer, a byte past the budget", "c", 21, false, 80, 0},
        {"the third peer, up to the budget", "c", 20, true, 100, 20},
        {"the third peer at the budget", "c", 1, false, 100, 20},
        {"a peer lets go of what it holds not", "d", -40, true, 100, 0},
        {"the first peer lets go of a body", "a", -30, true, 70, 10},
        {"its room is the third peer's again", "c", 20, true, 90, 40},
        {"the first peer lets go of more than it holds", "a", -50, true, 80, 0},
    };
    BodyBudget budget(100);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.bytes >= 0) EXPECT_EQ(budget.hold(step.peer, std::size_t(step.bytes), 40), step.held);
        else budget.release(step.peer, std::size_t(-step.bytes));
        EXPECT_EQ(budget.held(), step.total);
        EXPECT_EQ(budget.heldBy(step.peer), step.ofPeer);
    }
}

}  // namespace
