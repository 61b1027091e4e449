/*
 * Counts down with a chain of one-shot timers: each tick lowers the count, then schedules the next
 * or finishes, and a nonzero timer_ means counting.
 */
#include "platform/ui/CountdownButton.h"

#include "platform/foundation/Format.h"

namespace hv {

void CountdownButton::startCountdown(int seconds, std::string format, std::string finalTitle) {
    format_ = std::move(format);
    finalTitle_ = std::move(finalTitle);
    left_ = seconds < 1 ? 1 : seconds;
    setEnabled(false);
    showLeft();
    // Without this a restart would leave two chains running, both lowering the count.
    if (timer_) RunLoop::main().cancel(timer_);
    scheduleTick();
}

void CountdownButton::scheduleTick() {
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = RunLoop::main().schedule(Seconds(1.0), [weak] {
        if (auto self = std::static_pointer_cast<CountdownButton>(weak.lock())) self->tick();
    });
}

void CountdownButton::cancelCountdown() {
    if (!timer_) return;
    RunLoop::main().cancel(timer_);
    timer_ = 0;
    left_ = 0;
    setTitle(finalTitle_);
    setEnabled(true);
}

void CountdownButton::tick() {
    // This timer has fired, so its id must not be cancelled later.
    timer_ = 0;
    --left_;
    if (left_ > 0) {
        showLeft();
        scheduleTick();
        return;
    }
    finish();
}

void CountdownButton::showLeft() {
    setTitle(hv::format(format_, left_));
}

void CountdownButton::finish() {
    left_ = 0;
    setTitle(finalTitle_);
    setEnabled(true);
    // Comes last, so the callback can start a new countdown without it being reset here.
    if (onFinished) onFinished();
}

}  // namespace hv
