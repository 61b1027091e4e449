/*
 * Builds a white launch screen with one centred version line near the bottom edge, and fills in
 * the text each time the screen is about to appear.
 */
#include "frame/WaitViewController.h"

#include "core/AppDelegate.h"
#include "platform/foundation/Format.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

void WaitViewController::viewDidLoad() {
    auto bounds = hv::Screen::bounds();
    view()->setBackgroundColor(hv::Color::white());
    auto label = std::make_shared<hv::Label>();
    label->setFrame(hv::Rect(0, bounds.height() - 60, bounds.width(), 21));
    label->setTextAlignment(hv::TextAlignment::Center);
    label->setAccessibilityIdentifier("versionLabel");
    view()->addSubview(label);
    // The view owns the label; this weak reference only lets viewWillAppear find it again, and the
    // text is skipped if the label is gone.
    versionLabel = label;
}

void WaitViewController::viewWillAppear(bool animated) {
    if (auto label = versionLabel.lock()) label->setText(hv::format("For iOS V%@", AppDelegate::shortVersion()));
}
