/*
 * Reduces the added and paused flags to at most one repeating run-loop timer: the setters store a
 * flag and call `update`, which starts or cancels the timer when the wanted state differs from the
 * present one.
 */
#include "platform/ui/DisplayLink.h"

#include "platform/core/Guarded.h"

namespace hv {

std::shared_ptr<DisplayLink> DisplayLink::make(std::function<void()> tick) {
    return std::shared_ptr<DisplayLink>(new DisplayLink(std::move(tick)));
}

DisplayLink::~DisplayLink() {
    if (timer_) RunLoop::main().cancel(timer_);
}

void DisplayLink::addToRunLoop() {
    added_ = true;
    update();
}

void DisplayLink::invalidate() {
    added_ = false;
    update();
}

void DisplayLink::setPaused(bool paused) {
    paused_ = paused;
    update();
}

void DisplayLink::update() {
    const bool wanted = added_ && !paused_;
    // A nonzero `timer_` means running, so a repeated call neither adds a second timer nor
    // restarts the current period.
    if (wanted == (timer_ != 0)) return;
    if (!wanted) {
        RunLoop::main().cancel(timer_);
        timer_ = 0;
        return;
    }
    timer_ = RunLoop::main().schedule(Seconds(1.0 / kFramesPerSecond), guarded(this, [this] {
                                          if (tick_) tick_();
                                      }),
                                      true);
}

}  // namespace hv
