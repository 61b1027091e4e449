/*
 * Shows the app's name and version in two centred labels, made once when the view loads, with the
 * version text filled in on each appearance.
 */
#include "frame/settings/AboutUsViewController.h"

#include "core/AppDelegate.h"
#include "platform/foundation/Format.h"
#include "platform/ui/Label.h"

void AboutUsViewController::viewDidLoad() {
    setTitle("關於我們");
    auto name = std::make_shared<hv::Label>(hv::Rect{0, 160, 375, 30});
    name->setText("嵐舟之家");
    name->setTextAlignment(hv::TextAlignment::Center);
    view()->addSubview(name);
    auto version = std::make_shared<hv::Label>(hv::Rect{0, 200, 375, 24});
    version->setTextAlignment(hv::TextAlignment::Center);
    version->setAccessibilityIdentifier("versonLabel");
    view()->addSubview(version);
    versonLabel = version;
}

void AboutUsViewController::viewWillAppear(bool) {
    // The view owns the label and this class only watches it, so nothing happens if it no longer
    // exists.
    if (auto label = versonLabel.lock()) label->setText(hv::format("For iOS V%@", AppDelegate::shortVersion()));
}
