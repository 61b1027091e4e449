#pragma once
#include <functional>
#include <memory>

#include "platform/core/RunLoop.h"

namespace hv {

// A timer tied to the screen's refresh: calls its tick once a frame (sixty times a
// second of the run loop's clock, so a test's manual clock drives it) while it is on
// the run loop and not paused. A screen pauses it while it is out of view.
class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
public:
    static constexpr int kFramesPerSecond = 60;

    static std::shared_ptr<DisplayLink> make(std::function<void()> tick);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    // Starts ticking (unless paused); again does nothing.
    void addToRunLoop();
    // Off the run loop for good.
    void invalidate();
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    // Whether its timer runs now.
    bool isTicking() const { return timer_ != 0; }

private:
    explicit DisplayLink(std::function<void()> tick) : tick_(std::move(tick)) {}
    void update();

    std::function<void()> tick_;
    TimerId timer_ = 0;
    bool added_ = false, paused_ = false;
};

}  // namespace hv
