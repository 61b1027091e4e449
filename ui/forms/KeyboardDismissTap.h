#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/NotificationCenter.h"

namespace hv {
class TapGestureRecognizer;
class View;
}  // namespace hv

// While the keyboard is up, a tap on the form beside its fields ends the typing. The
// tap is only on the view while the keyboard shows, so a form at rest offers nothing
// extra to tap. Held by the form's screen; the observers go with it.
class KeyboardDismissTap {
public:
    // What the view reads as while a tap on it ends the typing.
    static constexpr const char* kName = "收起鍵盤";

    // `endTyping` ends the typing where the view alone cannot (an input laid on the
    // window); without it the view ends its own.
    explicit KeyboardDismissTap(const std::shared_ptr<hv::View>& view, std::function<void()> endTyping = {});
    ~KeyboardDismissTap();
    KeyboardDismissTap(const KeyboardDismissTap&) = delete;
    KeyboardDismissTap& operator=(const KeyboardDismissTap&) = delete;

private:
    std::weak_ptr<hv::View> view_;
    std::shared_ptr<hv::TapGestureRecognizer> tap_;
    std::vector<hv::ObserverToken> observers_;
};
