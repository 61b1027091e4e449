#pragma once
#include <chrono>
#include <memory>

namespace hv {

using Seconds = std::chrono::duration<double>;
using TimePoint = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

// Source of time for the run loop and for "now" in dates. Real in the program,
// manual in tests: a manual clock moves only when `advance` is called, and then
// fires exactly the run-loop timers that fall due, in order.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;      // monotonic, drives timers
    virtual WallTime wallNow() const = 0;   // calendar time, drives dates
    virtual bool isManual() const { return false; }

    static std::shared_ptr<Clock> current();
    static void setCurrent(std::shared_ptr<Clock> clock);
};

class RealClock : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    WallTime wallNow() const override { return std::chrono::system_clock::now(); }
};

class ManualClock : public Clock {
public:
    explicit ManualClock(WallTime start = WallTime(std::chrono::seconds(1767225600)));  // 2026-01-01Z
    TimePoint now() const override { return steady_; }
    WallTime wallNow() const override { return wall_; }
    bool isManual() const override { return true; }

    // Moves time forward by `d`, firing the main run loop's timers that fall due
    // (each at its own due time) and the tasks they post.
    void advance(Seconds d);
    void setWallNow(WallTime t) { wall_ = t; }

    // Used by the run loop while stepping through due timers.
    void stepTo(TimePoint t);

private:
    TimePoint steady_;
    WallTime wall_;
};

// Installs a manual clock for the lifetime of the guard (tests).
class ManualClockScope {
public:
    ManualClockScope();
    ~ManualClockScope();
    ManualClock& clock() { return *clock_; }
    std::shared_ptr<ManualClock> shared() { return clock_; }
private:
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<Clock> previous_;
};

}  // namespace hv
