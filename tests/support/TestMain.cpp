// The test programs' start. $HV_TEST_NOW ("2027-02-28T17:00:00Z") starts the process
// clock's calendar time at that instant, so that the tests that read the running clock
// (the stand-in server's days, files' ages) run at a chosen hour of a chosen day, a
// month's last at the campus or on the machine, in whatever zone TZ gives the machine.
// $HV_CLOCK_READERS names a file to which each test that read the machine's calendar
// time or zone adds its name: only those can differ at another instant or in another
// zone, so `make test-instants` runs only them again. $HV_ZONE_READERS names the file of
// those that read the machine's zone: only they can differ on a machine whose date is
// not the campus's at an instant that is nothing special at the campus.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/core/Clock.h"
#include "platform/core/InstantText.h"

namespace {

// Names each test that made reads `reads` counts.
class ClockReaders : public ::testing::EmptyTestEventListener {
public:
    ClockReaders(const char* path, std::uint64_t (*reads)())
        : fd_(::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)), reads_(reads) {}
    ~ClockReaders() override {
        if (fd_ >= 0) ::close(fd_);
    }

    // A suite's own set-up may read the clock for all its tests.
    void OnTestSuiteStart(const ::testing::TestSuite&) override {
        suiteStart_ = reads_();
        suiteRead_ = false;
    }
    void OnTestStart(const ::testing::TestInfo&) override {
        const std::uint64_t now = reads_();
        if (now != suiteStart_ && !started_) suiteRead_ = true;
        started_ = true;
        testStart_ = now;
    }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { started_ = false; }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (fd_ < 0 || (!suiteRead_ && reads_() == testStart_)) return;
        // One write a line, so that the shares of a program running side by side keep
        // their lines whole.
        const std::string line = std::string(test.test_suite_name()) + "." + test.name() + "\n";
        [[maybe_unused]] auto written = ::write(fd_, line.data(), line.size());
    }

private:
    int fd_;
    std::uint64_t (*reads_)();
    std::uint64_t suiteStart_ = 0, testStart_ = 0;
    bool suiteRead_ = false, started_ = false;
};

// One line a test, "Suite.Name 1234": the milliseconds it took.
class TestCosts : public ::testing::EmptyTestEventListener {
public:
    explicit TestCosts(const std::string& path) : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) {}
    ~TestCosts() override {
        if (fd_ >= 0) ::close(fd_);
    }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (fd_ < 0) return;
        const std::string line = std::string(test.test_suite_name()) + "." + test.name() + " " +
                                 std::to_string(test.result()->elapsed_time()) + "\n";
        [[maybe_unused]] auto written = ::write(fd_, line.data(), line.size());
    }

private:
    int fd_;
};

}  // namespace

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
    if (const char* readers = std::getenv("HV_CLOCK_READERS"); readers && *readers)
        ::testing::UnitTest::GetInstance()->listeners().Append(new ClockReaders(readers, hv::hostTimeReads));
    if (const char* readers = std::getenv("HV_ZONE_READERS"); readers && *readers)
        ::testing::UnitTest::GetInstance()->listeners().Append(new ClockReaders(readers, hv::hostZoneReads));
    if (const char* costs = std::getenv("HV_TEST_COSTS"); costs && *costs && argc > 0)
        ::testing::UnitTest::GetInstance()->listeners().Append(
            new TestCosts(std::string(costs) + "/" + std::filesystem::path(argv[0]).filename().string() + ".txt"));
    return RUN_ALL_TESTS();
}
