// The test programs' start. $HV_TEST_NOW ("2027-02-28T17:00:00Z") starts the process
// clock's calendar time at that instant, so that the tests that read the running clock
// (the stand-in server's days, files' ages) run at a chosen hour of a chosen day, a
// month's last at the campus or on the machine, in whatever zone TZ gives the machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/InstantText.h"

int main(int argc, char** argv) {
    if (const char* now = std::getenv("HV_TEST_NOW"); now && *now) {
        const auto start = hv::parseInstant(now);
        if (!start) {
            std::cerr << "HV_TEST_NOW takes an instant such as 2026-12-14T23:30:00Z, not '" << now << "'\n";
            return 2;
        }
        hv::Clock::setCurrent(std::make_shared<hv::RealClock>(*start));
        const char* zone = std::getenv("TZ");
        std::cout << "The clock starts at " << now << " (HV_TEST_NOW); the machine's zone is "
                  << (zone && *zone ? zone : "its own") << "\n";
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
