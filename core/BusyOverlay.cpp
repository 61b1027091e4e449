/*
 * Counts running requests so that one overlay can serve several. begin raises the count and hands
 * out a ticket; ending the ticket lowers it, and the return to zero hides the overlay. Tickets own
 * the BusyOverlay, which the table in of tracks only weakly.
 */
#include "core/BusyOverlay.h"

#include "core/MixUtil.h"
#include "platform/ui/ProgressOverlay.h"

#include <unordered_map>

std::shared_ptr<BusyOverlay> BusyOverlay::make(std::string text) { return std::make_shared<BusyOverlay>(std::move(text)); }

std::shared_ptr<BusyOverlay> BusyOverlay::of(const void* owner, const std::string& text) {
    // Main thread only, like every request callback. An entry lives while a ticket
    // holds its overlay; expired ones are swept as new owners come.
    static std::unordered_map<const void*, std::weak_ptr<BusyOverlay>> showing;
    if (auto found = showing.find(owner); found != showing.end()) {
        if (auto overlay = found->second.lock(); overlay && overlay->running_ > 0) return overlay;
    }
    std::erase_if(showing, [](const auto& entry) { return entry.second.expired(); });
    auto overlay = make(text);
    showing[owner] = overlay;
    return overlay;
}

std::shared_ptr<BusyOverlay::Ticket> BusyOverlay::begin() {
    // After two begins and one end the count is 1, so the overlay stays up.
    if (running_++ == 0) overlay_ = MixUtil::showMessage(text_);
    return std::make_shared<Ticket>(shared_from_this());
}

void BusyOverlay::setDetail(const std::string& detail) {
    if (overlay_) overlay_->setDetailsLabelText(detail);
}

void BusyOverlay::finish() {
    if (running_ > 0 && --running_ == 0 && overlay_) {
        MixUtil::hideHud(overlay_);
        overlay_.reset();
    }
}

void BusyOverlay::Ticket::end() {
    // Moving the owner out empties the ticket, so a later end or the destructor cannot lower the
    // count twice.
    if (auto owner = std::move(owner_)) owner->finish();
}
