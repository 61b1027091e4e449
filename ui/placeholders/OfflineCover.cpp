/*
 * Decides from the app's network status whether a request may go out, and lays one reused panel
 * over the host or takes it away to match.
 */
#include "ui/placeholders/OfflineCover.h"

#include "core/AppDelegate.h"
#include "platform/ui/View.h"
#include "ui/placeholders/NoNetworkView.h"

OfflineCover::OfflineCover(std::function<void()> reload) : netView_(NoNetworkView::NoNetworkViewWithBtnBlock(std::move(reload))) {}

OfflineCover::OfflineCover(const std::shared_ptr<hv::View>& host, std::function<void()> reload)
    : OfflineCover(std::move(reload)) {
    host_ = host;
}

bool OfflineCover::allows() {
    auto host = host_.lock();
    // With no host given, or one already destroyed, this only reports the network state and leaves
    // the panel alone.
    return host ? networkUp(*host) : NetworkCheck::isOnline();
}

bool OfflineCover::isShown() const { return netView_->superview() != nullptr; }

bool OfflineCover::networkUp(hv::View& host) {
    if (AppDelegate::shared().netWorkStatus <= 0) {
        // Sets the text again, because an earlier showFailure may have left a server's reason on
        // the same panel.
        netView_->showNoNetwork();
        if (netView_->superview() != &host) host.addSubview(netView_);
        return false;
    }
    if (isShown()) netView_->removeFromSuperview();
    return true;
}

void OfflineCover::showFailure(hv::View& host, const std::string& failure) {
    // The status is read again here, so a request that failed because the network dropped shows
    // the no-network text instead of `failure`.
    if (AppDelegate::shared().netWorkStatus <= 0) netView_->showNoNetwork();
    else netView_->showServerFailure(failure);
    if (netView_->superview() != &host) host.addSubview(netView_);
}
