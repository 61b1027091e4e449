#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "sandbox/ui/DecodingTurns.h"

using hv::sandbox::DecodingTurns;

namespace {

// Two turns at once, one for each caller: an employee's pictures, however many she uploads
// at once, hold one turn, so another's photo finds the other free; a turn given back is
// taken by whoever waits for it.
TEST(DecodingTurnsTest, OneCallersPicturesNeverHoldEveryTurn) {
    DecodingTurns turns(2);
    struct Step {
        const char* what;
        const char* caller;
        bool taken;
    } steps[] = {
        {"A0001's first picture", "A0001", true},
        {"her second, at once", "A0001", false},
        {"her third, at once", "A0001", false},
        {"A0002's photo meanwhile", "A0002", true},
        {"A0003's, with both turns held", "A0003", false},
    };
    for (const auto& step : steps) EXPECT_EQ(turns.tryTake(step.caller), step.taken) << step.what;
    // A0002's upload waits for her own turn, and has it once her first picture is done.
    std::thread second([&] {
        DecodingTurns::Turn turn(turns, "A0002");
    });
    turns.give("A0002");
    second.join();
    EXPECT_TRUE(turns.tryTake("A0003"));
    EXPECT_FALSE(turns.tryTake("A0002"));
    turns.give("A0001");
    EXPECT_TRUE(turns.tryTake("A0002"));
}

}  // namespace
