/*
 * Shows the app's overlay messages and runs background work under a progress panel. The short
 * messages pass straight to ProgressOverlayMessages, while showUsingBlocks builds its own panel,
 * shows it and only then queues the task. When the task ends, the panel is taken down before the
 * caller's completion runs.
 */
#include "core/MixUtil.h"
#include "core/ProgressOverlayMessages.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/ui/ProgressOverlay.h"

void MixUtil::showSuccess(const std::string& text) { ProgressOverlayMessages::showSuccess(text); }

void MixUtil::showError(const std::string& text) { ProgressOverlayMessages::showError(text); }

std::shared_ptr<hv::ProgressOverlay> MixUtil::showMessage(const std::string& text) {
    return ProgressOverlayMessages::showMessage(text);
}

void MixUtil::hideHud() { hv::ProgressOverlay::hideAllHUDsForView(nullptr, true); }

// Removes the very view it is given, so pass the overlay itself and not the screen it covers; null
// is ignored.
void MixUtil::hideHud(const hv::ViewPtr& view) {
    if (view) view->removeFromSuperview();
}

void MixUtil::showUsingBlocks(const std::string& title, hv::ViewPtr parentView, std::function<void()> taskBlock,
                              std::function<void()> completeBlock) {
    hv::ViewPtr host = parentView ? parentView : hv::ProgressOverlay::defaultHost();
    if (!host) {
        // No window to show on: still run the work and its completion.
        hv::BackgroundQueue::shared().async(std::move(taskBlock), std::move(completeBlock));
        return;
    }
    auto hud = std::make_shared<hv::ProgressOverlay>(host);
    hud->setColor(MixUtil::colorFromHexRGB("365898"));
    host->addSubview(hud);
    hud->setLabelText(title);
    hud->show(true);
    // The queue holds the panel weakly, so a long task doesn't keep it alive. If it has gone by
    // then, the removal is skipped and the completion still runs.
    std::weak_ptr<hv::ProgressOverlay> weak = hud;
    hv::BackgroundQueue::shared().async(std::move(taskBlock), [weak, done = std::move(completeBlock)] {
        if (auto h = weak.lock()) h->removeFromSuperview();
        if (done) done();
    });
}
