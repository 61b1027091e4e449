#pragma once
#include <memory>

namespace hv {

class View;
class ViewController;

// Shows a small screen in the middle of the key window over a blurred backdrop that
// covers the page beneath, and takes both away again. One pop-up at a time; the
// pop-up gets its appearance calls, so it can refresh itself each time it shows.
class PopupPresenter {
public:
    static constexpr double kFadeSeconds = 0.3;
    static constexpr const char* kBackdropIdentifier = "blurredBackdrop";

    PopupPresenter() = default;
    PopupPresenter(const PopupPresenter&) = delete;
    PopupPresenter& operator=(const PopupPresenter&) = delete;
    ~PopupPresenter();

    // A pop-up already shown is taken away first.
    void present(std::shared_ptr<ViewController> popup, bool animated);
    // Nothing happens when no pop-up is shown.
    void dismiss(bool animated);

    bool isShown() const { return popup_ != nullptr; }
    const std::shared_ptr<ViewController>& popup() const { return popup_; }
    const std::shared_ptr<View>& backdrop() const { return backdrop_; }

private:
    std::shared_ptr<ViewController> popup_;
    std::shared_ptr<View> backdrop_;
};

}  // namespace hv
