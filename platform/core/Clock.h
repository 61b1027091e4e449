#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace hv {

using Seconds = std::chrono::duration<double>;
using TimePoint = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

// Source of time for the run loop and for "now" in dates. Real for a person at hv's
// prompt, manual in tests and scripts: a manual clock moves only when told to (`advance`,
// a driver's or a script's `wait`), and then fires exactly the run-loop timers that fall
// due, in order.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;      // monotonic, drives timers
    virtual WallTime wallNow() const = 0;   // calendar time, drives dates
    virtual bool isManual() const { return false; }
    // Whether the calendar time is the machine's own, the time its file system stamps on
    // what is written.
    virtual bool isMachineTime() const { return false; }

    // Work on another thread that keeps to this clock's time (a server sending a file
    // at a set rate): `sleepUntil` blocks that thread until the clock reaches `due`.
    // A pace lives while its work does; a manual clock does not move past a pace that
    // is awake, so what it does at one moment is done before the next.
    class Pace {
    public:
        virtual ~Pace() = default;
        virtual void sleepUntil(TimePoint due) = 0;
    };
    virtual std::unique_ptr<Pace> pace();

    static std::shared_ptr<Clock> current();
    static void setCurrent(std::shared_ptr<Clock> clock);
};

// Reads of the machine's calendar time and zone (a real clock's calendar time, the device
// zone) so far in this process. The test programs note which tests made any, and only
// those are run again at other instants and zones.
std::uint64_t hostTimeReads();
void noteHostTimeRead();
// Of those, the reads of the machine's zone: only a test that made one can tell a machine
// whose date is not the campus's from one whose date is.
std::uint64_t hostZoneReads();
void noteHostZoneRead();

// The machine's time. Its calendar time may start at another instant and run on from
// there at the machine's pace (a test program run at a chosen hour of a chosen day).
class RealClock : public Clock {
public:
    RealClock() = default;
    explicit RealClock(WallTime start) : shift_(start - std::chrono::system_clock::now()) {}
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    WallTime wallNow() const override {
        noteHostTimeRead();
        return std::chrono::system_clock::now() + shift_;
    }
    bool isMachineTime() const override { return shift_ == WallTime::duration::zero(); }

private:
    WallTime::duration shift_{};
};

// Moves only when told to. Its time may be read from any thread; it is moved on the
// main thread.
class ManualClock : public Clock, public std::enable_shared_from_this<ManualClock> {
public:
    explicit ManualClock(WallTime start = WallTime(std::chrono::seconds(1767225600)));  // 2026-01-01Z
    TimePoint now() const override;
    WallTime wallNow() const override;
    bool isManual() const override { return true; }

    // Moves time forward by `d`, firing the main run loop's timers that fall due
    // (each at its own due time) and the tasks they post.
    void advance(Seconds d);
    void setWallNow(WallTime t);

    // Moves the time to `t` (never back) and wakes the paces due by then. Used by
    // the run loop and the driver while stepping through what falls due.
    void stepTo(TimePoint t);

    std::unique_ptr<Pace> pace() override;
    // The earliest time a sleeping pace waits for.
    std::optional<TimePoint> nextPaceDue() const;
    // Paces at work now: awake, or asleep until a time already reached.
    std::size_t busyPaces() const;
    // Paces asleep until a time still to come.
    std::size_t sleepingPaces() const;
    // From now on no pace sleeps (the program is ending and its threads must finish).
    void stopPacing();

private:
    class ManualPace;
    mutable std::mutex mutex_;
    std::condition_variable moved_;
    TimePoint steady_;
    WallTime wall_;
    // Each pace's wake time while it sleeps; none while it works.
    std::map<const void*, std::optional<TimePoint>> paces_;
    bool pacingStopped_ = false;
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
