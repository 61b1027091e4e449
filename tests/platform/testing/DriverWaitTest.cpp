#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/Driver.h"
#include "tests/support/FakeServer.h"

using namespace hv;

namespace {

// A manual clock and a fresh loop; `log` notes what happened at which time of the clock.
struct DriverWaitTest : ::testing::Test {
    ManualClockScope clock;
    TimePoint start;
    std::vector<std::string> log;

    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().adoptCurrentThread();
        start = clock.clock().now();
    }
    void TearDown() override { RunLoop::main().reset(); }

    std::string at() {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", std::chrono::duration<double>(clock.clock().now() - start).count());
        return text;
    }
    void note(const std::string& what) { log.push_back(what + " at " + at()); }
};

double realSecondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

// Timers fire in order, each at its own time; an answer in flight arrives before the clock
// moves on, so what its callback schedules comes at its exact time too (the answer takes
// real time: the clock does not stand in for it).
TEST_F(DriverWaitTest, TimersFireInOrderAtTheirTimesAndAnAnswerInFlightComesFirst) {
    test::FakeServer server;
    server.answer("GET", "/slow", 200, "{}", "application/json", Seconds(0.3));
    dispatchAfter(Seconds(2), [this] { note("timer 2"); });
    dispatchAfter(Seconds(1), [this] { note("timer 1"); });
    const auto repeating = RunLoop::main().schedule(Seconds(0.75), [this] { note("repeating"); }, true);
    HttpClient::shared().send(
        HttpRequest::get(server.url("slow")),
        [this](const HttpResponse&) {
            note("answer");
            dispatchAfter(Seconds(0.5), [this] { note("after the answer"); });
        },
        [this](const HttpError& e) { note("failed: " + e.description); });

    Driver driver;
    EXPECT_TRUE(driver.wait(2.5));

    const std::vector<std::string> expected = {"answer at 0.00", "after the answer at 0.50", "repeating at 0.75",
                                               "timer 1 at 1.00", "repeating at 1.50", "timer 2 at 2.00",
                                               "repeating at 2.25"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(at(), "2.50");

    // The waiting takes the answer's time, not the clock's: an hour of the clock with an
    // answer in flight again lasts seconds on an idle machine and minutes on a busy one,
    // never the hour.
    RunLoop::main().cancel(repeating);
    HttpClient::shared().send(
        HttpRequest::get(server.url("slow")), [this](const HttpResponse&) { note("second answer"); },
        [this](const HttpError& e) { note("failed: " + e.description); });
    dispatchAfter(Seconds(3600), [this] { note("an hour on"); });
    const auto realStart = std::chrono::steady_clock::now();
    EXPECT_TRUE(driver.wait(3600));
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log.begin() + long(expected.size()), log.end()),
              (std::vector<std::string>{"second answer at 2.50", "an hour on at 3602.50"}));
    EXPECT_LT(realSecondsSince(realStart), 600.0);
}

// The answers of one moment reach the app in the order it sent their requests, whichever
// the server sent first, with what each answer sends in turn: a screen built from two
// answers is built the same way every run. A download, which runs on the I/O thread, keeps
// its place too.
TEST_F(DriverWaitTest, AMomentsAnswersComeInTheOrderTheirRequestsWereSent) {
    test::FakeServer server;
    server.answer("GET", "/slow", 200, "{}", "application/json", Seconds(0.4));
    server.answer("GET", "/quick", 200, "{}", "application/json");
    server.answer("GET", "/file", 200, "bytes", "text/plain", Seconds(0.2));
    auto& http = HttpClient::shared();
    auto ask = [&](const char* path) {
        http.send(
            HttpRequest::get(server.url(path)),
            [this, &server, path](const HttpResponse&) {
                note(path);
                if (std::string(path) == "slow")
                    HttpClient::shared().send(HttpRequest::get(server.url("quick")),
                                              [this](const HttpResponse&) { note("after slow"); }, {});
            },
            [this](const HttpError& e) { note("failed: " + e.description); });
    };
    ask("slow");
    const auto file = std::filesystem::path(::testing::TempDir()) / ("driver-wait-" + std::to_string(::getpid()));
    http.download(HttpRequest::get(server.url("file")), file, [this](const HttpResponse&) { note("file"); },
                  [this](const HttpError& e) { note("failed: " + e.description); });
    ask("quick");

    Driver driver;
    EXPECT_TRUE(driver.wait(0));
    const std::vector<std::string> expected = {"slow at 0.00", "file at 0.00", "quick at 0.00", "after slow at 0.00"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(http.heldAnswers(), 0u);
    std::filesystem::remove(file);

    // Outside a moment nothing is held: an answer goes to the loop as it comes.
    http.send(HttpRequest::get(server.url("quick")), [this](const HttpResponse&) { note("loose"); }, {});
    EXPECT_TRUE(driver.settle(10));
    EXPECT_EQ(log.back(), "loose at 0.00");
}

// Work on another thread that keeps to the clock (a paced server) does each step at its
// time: the clock stops at each step and goes on only once the step's work is done.
TEST_F(DriverWaitTest, PacedWorkOnAnotherThreadTakesItsStepsAtTheClocksTimes) {
    // Made here, so the clock knows of the work before the thread runs; gone with the work.
    std::shared_ptr<Clock::Pace> pace = clock.clock().pace();
    std::mutex mutex;
    std::vector<std::string> woken;  // the clock's time at each step, as the worker saw it
    std::atomic<int> done{0};
    std::thread worker([&, pace]() mutable {
        for (int step = 1; step <= 3; ++step) {
            pace->sleepUntil(start + std::chrono::milliseconds(400 * step));
            {
                std::lock_guard lock(mutex);
                woken.push_back(at());
            }
            // Slow work: the clock must not move on meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ++done;
        }
        pace.reset();
    });
    std::vector<int> doneWhenDue;
    for (int step = 1; step <= 3; ++step)
        dispatchAfter(Seconds(0.4 * step + 0.1), [&] { doneWhenDue.push_back(done.load()); });

    Driver driver;
    pace.reset();
    EXPECT_TRUE(driver.wait(1));
    // Two steps fell within the second; the third still sleeps.
    EXPECT_EQ(clock.clock().sleepingPaces(), 1u);
    EXPECT_EQ(clock.clock().busyPaces(), 0u);
    EXPECT_EQ(clock.clock().nextPaceDue(), start + std::chrono::milliseconds(1200));
    EXPECT_TRUE(driver.wait(1));
    worker.join();
    EXPECT_EQ(woken, (std::vector<std::string>{"0.40", "0.80", "1.20"}));
    EXPECT_EQ(doneWhenDue, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(clock.clock().nextPaceDue());
}

// A pace that sleeps on a clock that stops pacing wakes at once (a program ending).
TEST_F(DriverWaitTest, StoppedPacingWakesTheSleepers) {
    auto pace = clock.clock().pace();
    std::thread worker([&pace, this] { pace->sleepUntil(start + std::chrono::hours(1)); });
    while (clock.clock().sleepingPaces() == 0) std::this_thread::yield();
    clock.clock().stopPacing();
    worker.join();
    EXPECT_EQ(clock.clock().now(), start);
}
