#pragma once
#include <functional>
#include <string>

#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"

namespace hv {

// A button that counts seconds down on a run-loop timer: while counting it is
// disabled and its title is `format` with the seconds left in place of "%d"; at the
// end it is enabled again with the final title. Under a manual clock it moves only
// when the clock is advanced.
class CountdownButton : public Button {
public:
    explicit CountdownButton(Type type = Type::Custom) : Button(type) {}
    static std::shared_ptr<CountdownButton> make(Type type = Type::Custom) {
        return std::make_shared<CountdownButton>(type);
    }

    // Starts (or restarts) a countdown of `seconds` (at least 1).
    void startCountdown(int seconds, std::string format, std::string finalTitle);
    // Stops a running countdown: enabled again with the final title; onFinished is
    // not called.
    void cancelCountdown();

    bool isCounting() const { return timer_ != 0; }
    int secondsLeft() const { return left_; }

    // Called once when a countdown runs out.
    std::function<void()> onFinished;

private:
    void tick();
    void showLeft();
    void finish();
    void scheduleTick();

    // One-shot timers holding the button weakly: one left behind by a released
    // button fires once and ends, so the destructor never has to reach the run loop
    // (which may be gone at exit).
    TimerId timer_ = 0;
    int left_ = 0;
    std::string format_;
    std::string finalTitle_;
};

}  // namespace hv
