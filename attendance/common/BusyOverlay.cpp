/*
 * Shares one progress overlay among overlapping requests: the first ticket shows it and the last
 * one to end hides it.
 */
#include "attendance/common/BusyOverlay.h"

#include "core/MixUtil.h"
#include "platform/ui/ProgressOverlay.h"

std::shared_ptr<BusyOverlay> BusyOverlay::make(std::string text) { return std::make_shared<BusyOverlay>(std::move(text)); }

std::shared_ptr<BusyOverlay::Ticket> BusyOverlay::begin() {
    if (running_++ == 0) overlay_ = MixUtil::showMessage(text_);
    return std::make_shared<Ticket>(shared_from_this());
}

void BusyOverlay::finish() {
    if (running_ > 0 && --running_ == 0 && overlay_) {
        MixUtil::hideHud(overlay_);
        overlay_.reset();
    }
}

void BusyOverlay::Ticket::end() {
    // Moving the owner out empties it, so a second end() does not count down again.
    if (auto owner = std::move(owner_)) owner->finish();
}
