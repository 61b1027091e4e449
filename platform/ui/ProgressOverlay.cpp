/*
 * Runs an overlay through the states Ready, Shown, Hiding and Finished, and keeps its indicator or
 * custom view in step with the mode. A hide, whether direct, delayed or after background work,
 * goes through hide(animated) and ends in finishHiding, which removes the view if asked and runs
 * the completion. hideTimer_ holds the pending delayed hide, with 0 meaning none. Hiding calls
 * shared_from_this, so an overlay must be owned by a shared_ptr.
 */
#include "platform/ui/ProgressOverlay.h"

#include "platform/core/BackgroundQueue.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace hv {

ProgressOverlay::ProgressOverlay(const ViewPtr& host) : View(host ? host->bounds() : Rect()) {
    setBackgroundColor(Color::clear());
    setHidden(true);
    updateIndicator();
}

ProgressOverlay::~ProgressOverlay() {
    if (hideTimer_) RunLoop::main().cancel(hideTimer_);
}

ViewPtr ProgressOverlay::defaultHost() {
    auto& windows = Application::shared().windows();
    return windows.empty() ? nullptr : ViewPtr(windows.back());
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::showHUDAddedTo(ViewPtr host, bool animated) {
    if (!host) host = defaultHost();
    if (!host) return nullptr;
    auto overlay = std::make_shared<ProgressOverlay>(host);
    host->addSubview(overlay);
    overlay->show(animated);
    return overlay;
}

std::vector<std::shared_ptr<ProgressOverlay>> ProgressOverlay::allHUDsForView(const ViewPtr& host) {
    std::vector<std::shared_ptr<ProgressOverlay>> out;
    if (!host) return out;
    // Overlays still fading out remain subviews but are no longer in the Shown state, so they are
    // left out.
    for (auto& sub : host->subviews())
        if (auto o = std::dynamic_pointer_cast<ProgressOverlay>(sub); o && o->isShowing()) out.push_back(o);
    return out;
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::HUDForView(const ViewPtr& host) {
    auto all = allHUDsForView(host);
    return all.empty() ? nullptr : all.back();
}

std::size_t ProgressOverlay::hideAllHUDsForView(ViewPtr host, bool animated) {
    if (!host) host = defaultHost();
    auto all = allHUDsForView(host);
    // The list is a separate copy, so an unanimated hide can take overlays off the host during the
    // loop. The removal flag is set first because such a hide reads it immediately.
    for (auto& o : all) {
        o->setRemoveFromSuperViewOnHide(true);
        o->hide(animated);
    }
    return all.size();
}

void ProgressOverlay::setMode(Mode m) {
    mode_ = m;
    updateIndicator();
}

void ProgressOverlay::setCustomView(ViewPtr v) {
    // The parent check leaves alone a view that has since been moved to another parent.
    if (customView_ && customView_->superview() == this) customView_->removeFromSuperview();
    customView_ = std::move(v);
    updateIndicator();
}

void ProgressOverlay::updateIndicator() {
    // Only the mode's own indicator stays in the overlay.
    if (mode_ == Mode::Indeterminate) {
        if (!indicator_) indicator_ = std::make_shared<ActivityIndicator>(ActivityIndicator::Style::WhiteLarge);
        if (indicator_->superview() != this) addSubview(indicator_);
        indicator_->startAnimating();
    } else if (indicator_) {
        indicator_->removeFromSuperview();
        indicator_.reset();
    }
    if (customView_) {
        // In other modes the custom view is detached but still held in customView_, so returning
        // to CustomView shows it again.
        if (mode_ == Mode::CustomView && customView_->superview() != this) addSubview(customView_);
        if (mode_ != Mode::CustomView && customView_->superview() == this) customView_->removeFromSuperview();
    }
}

void ProgressOverlay::show(bool animated) {
    // Otherwise a delayed hide set earlier would close the overlay just shown.
    if (hideTimer_) {
        RunLoop::main().cancel(hideTimer_);
        hideTimer_ = 0;
    }
    state_ = State::Shown;
    setAlpha(1);
    setHidden(false);
}

void ProgressOverlay::hide(bool animated) {
    if (hideTimer_) {
        RunLoop::main().cancel(hideTimer_);
        hideTimer_ = 0;
    }
    // Ready is let through, so hiding an overlay that was never shown still finishes and runs its
    // completion. A repeated hide stops here.
    if (state_ != State::Shown && state_ != State::Ready) return;
    state_ = State::Hiding;
    setAlpha(0);
    if (!animated) {
        finishHiding();
        return;
    }
    auto self = std::static_pointer_cast<ProgressOverlay>(shared_from_this());
    RunLoop::main().schedule(Seconds(kAnimationDuration), [self] { self->finishHiding(); });
}

void ProgressOverlay::hide(bool animated, double delay) {
    // A new delayed hide replaces the pending one, so the latest delay counts.
    if (hideTimer_) RunLoop::main().cancel(hideTimer_);
    // The timer keeps the overlay alive until it fires, as the platform's does.
    auto self = std::static_pointer_cast<ProgressOverlay>(shared_from_this());
    hideTimer_ = RunLoop::main().schedule(Seconds(delay), [self, animated] {
        // The timer has already fired, so its id is cleared before hide looks for one to cancel.
        self->hideTimer_ = 0;
        self->hide(animated);
    });
}

void ProgressOverlay::finishHiding() {
    if (state_ == State::Finished) return;
    state_ = State::Finished;
    setHidden(true);
    auto keep = shared_from_this();  // removal may drop the last owner
    if (removeOnHide_) removeFromSuperview();
    if (completionBlock) {
        // Moved out and cleared before the call, so it runs once and may itself set a new
        // completionBlock.
        auto done = std::move(completionBlock);
        completionBlock = nullptr;
        done();
    }
}

void ProgressOverlay::showWhileExecuting(std::function<void()> work, bool animated) {
    show(animated);
    auto self = std::static_pointer_cast<ProgressOverlay>(shared_from_this());
    // The second closure holds the overlay until the work is done, even if its host has dropped
    // it. Empty work is skipped, but the hide still follows.
    BackgroundQueue::shared().async(
        [work = std::move(work)] {
            if (work) work();
        },
        [self, animated] { self->hide(animated); });
}

}  // namespace hv
