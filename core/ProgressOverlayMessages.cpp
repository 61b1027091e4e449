/*
 * Puts short-lived result messages and a lasting busy panel on the progress overlay. Success and
 * error differ only in their icon and share show, which first looks for an equal panel already in
 * the view and builds a new one only when there is none. showMessage sets no hide timer and
 * returns its panel, so the caller must hide it.
 */
#include "core/ProgressOverlayMessages.h"

#include "core/MixUtil.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressOverlay.h"

namespace {
const hv::Color kPanel = hv::Color::rgb(36, 58, 98);
}

void ProgressOverlayMessages::show(const std::string& text, const std::string& icon, hv::ViewPtr view) {
    if (!view) view = hv::ProgressOverlay::defaultHost();
    // This one flag picks the label that is searched, the label that is filled and the delay, so
    // the three must stay in step: 12 units make a title, 13 a detail text.
    bool shortText = hv::Text::utf16Length(text) < kTitleLimit;
    // The same message said again while it shows (two requests failing alike) stays one
    // panel, brought to the front and shown for its full time from now, instead of a
    // second one on top of it.
    for (const auto& shown : hv::ProgressOverlay::allHUDsForView(view)) {
        // Passes over busy panels, which have another mode, so a result with the same words never
        // takes one over and hides it.
        if (shown->mode() != hv::ProgressOverlay::Mode::CustomView) continue;
        if ((shortText ? shown->labelText() : shown->detailsLabelText()) != text) continue;
        auto* iconView = dynamic_cast<hv::ImageView*>(shown->customView().get());
        // The icon must match too, or an error could pass for a success with the same text.
        // Pictures are compared by name, not by object.
        if (!iconView || !iconView->image() || iconView->image()->name() != hv::Image::named(icon)->name()) continue;
        view->bringSubviewToFront(shown.get());
        shown->hide(true, shortText ? kShortDelay : kLongDelay);
        return;
    }
    auto hud = hv::ProgressOverlay::showHUDAddedTo(view, true);
    if (!hud) return;
    if (shortText) hud->setLabelText(text);
    else hud->setDetailsLabelText(text);
    hud->setColor(kPanel);
    auto iconView = std::make_shared<hv::ImageView>();
    iconView->setImage(hv::Image::named(icon));
    hud->setCustomView(iconView);
    hud->setMode(hv::ProgressOverlay::Mode::CustomView);
    // Hiding also takes the panel out of its view, so finished messages don't pile up there.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, shortText ? kShortDelay : kLongDelay);
}

void ProgressOverlayMessages::showSuccess(const std::string& text, hv::ViewPtr toView) {
    show(text, "success.png", std::move(toView));
}

void ProgressOverlayMessages::showError(const std::string& text, hv::ViewPtr toView) {
    show(text, "error.png", std::move(toView));
}

std::shared_ptr<hv::ProgressOverlay> ProgressOverlayMessages::showMessage(const std::string& text, hv::ViewPtr toView) {
    auto hud = hv::ProgressOverlay::showHUDAddedTo(toView ? toView : hv::ProgressOverlay::defaultHost(), true);
    if (!hud) return nullptr;
    hud->setColor(kPanel);
    hud->setLabelText(text);
    hud->setMode(hv::ProgressOverlay::Mode::Indeterminate);
    hud->setRemoveFromSuperViewOnHide(true);
    // Only the busy panel dims what lies behind it.
    hud->setDimBackground(true);
    return hud;
}
