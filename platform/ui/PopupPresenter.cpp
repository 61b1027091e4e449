/*
 * Centres one pop-up's view in the key window above a backdrop and sends the controller its
 * appearance calls around adding and removing the views. The backdrop is created on the first
 * showing and reused, while the pop-up is released on dismissal.
 */
#include "platform/ui/PopupPresenter.h"

#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace hv {

PopupPresenter::~PopupPresenter() {
    // A page that goes away takes its pop-up off the window with it.
    if (popup_) dismiss(false);
}

void PopupPresenter::present(std::shared_ptr<ViewController> popup, bool animated) {
    if (!popup) return;
    // This comes before the window lookup, so without a key window the old pop-up is gone and none
    // is shown.
    if (popup_) dismiss(false);
    auto window = Application::shared().keyWindow();
    if (!window) return;
    const Rect bounds = window->bounds();
    if (!backdrop_) {
        backdrop_ = std::make_shared<View>(bounds);
        // Frosted rather than dark: the page stays faintly visible under the pop-up.
        backdrop_->setBackgroundColor(Color{0.85, 0.85, 0.88, 0.7});
        backdrop_->setAccessibilityIdentifier(kBackdropIdentifier);
    }
    backdrop_->setFrame(bounds);
    popup_ = std::move(popup);
    auto view = popup_->view();
    const Rect f = view->frame();
    // A 200 x 100 view in a 320 x 480 window gets the origin (60, 190).
    view->setFrame(Rect((bounds.width() - f.width()) / 2, (bounds.height() - f.height()) / 2, f.width(), f.height()));
    popup_->beginAppearanceTransition(true, animated);
    backdrop_->setAlpha(animated ? 0 : 1);
    // Added before the pop-up's view, so that it lies beneath it.
    window->addSubview(backdrop_);
    window->addSubview(view);
    if (animated) View::animate(Seconds(kFadeSeconds), [this] { backdrop_->setAlpha(1); });
    popup_->endAppearanceTransition();
}

void PopupPresenter::dismiss(bool animated) {
    if (!popup_) return;
    // Moving it to a local makes isShown() false before the appearance calls run, and keeps the
    // controller alive until the last of them. The views leave at once even when animated.
    auto popup = std::move(popup_);
    popup_.reset();
    popup->beginAppearanceTransition(false, animated);
    popup->view()->removeFromSuperview();
    if (backdrop_) backdrop_->removeFromSuperview();
    popup->endAppearanceTransition();
}

}  // namespace hv
