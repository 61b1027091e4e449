/*
 * Covers a view with a placeholder while the app's network status is zero or below.
 */
#include "attendance/common/OfflineCover.h"

#include "core/AppDelegate.h"
#include "ui/placeholders/NoNetworkView.h"

OfflineCover::OfflineCover(std::function<void()> reload) : netView_(NoNetworkView::NoNetworkViewWithBtnBlock(std::move(reload))) {}

bool OfflineCover::isShown() const { return netView_->superview() != nullptr; }

bool OfflineCover::networkUp(hv::View& host) {
    if (AppDelegate::shared().netWorkStatus <= 0) {
        // Compares with this host, so a cover lying on another view is still added here.
        if (netView_->superview() != &host) host.addSubview(netView_);
        return false;
    }
    if (isShown()) netView_->removeFromSuperview();
    return true;
}
