#include "ui/forms/KeyboardDismissTap.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

KeyboardDismissTap::KeyboardDismissTap(const std::shared_ptr<hv::View>& view, std::function<void()> endTyping)
    : view_(view) {
    std::weak_ptr<hv::View> weakView = view;
    tap_ = std::make_shared<hv::TapGestureRecognizer>([weakView, endTyping = std::move(endTyping)](hv::GestureRecognizer&) {
        if (endTyping) endTyping();
        else if (auto shown = weakView.lock()) shown->endEditing(true);
    });
    // The view is only weakly watched and the recogniser is on it only while the keyboard
    // shows: nothing here keeps the screen, and the observers go with this object.
    auto& center = hv::NotificationCenter::defaultCenter();
    // While it takes taps the view reads as what a tap on it does.
    observers_.push_back(center.addObserver(hv::Keyboard::WillShowNotification, [weakView, tap = tap_](const hv::Notification&) {
        if (auto shown = weakView.lock()) {
            shown->removeGestureRecognizer(tap.get());
            shown->addGestureRecognizer(tap);
            shown->setAccessibilityLabel(kName);
        }
    }));
    observers_.push_back(center.addObserver(hv::Keyboard::WillHideNotification, [weakView, tap = tap_.get()](const hv::Notification&) {
        if (auto shown = weakView.lock()) {
            shown->removeGestureRecognizer(tap);
            if (shown->accessibilityLabel() == kName) shown->setAccessibilityLabel("");
        }
    }));
}

KeyboardDismissTap::~KeyboardDismissTap() {
    for (auto token : observers_) hv::NotificationCenter::defaultCenter().removeObserver(token);
    if (auto shown = view_.lock()) shown->removeGestureRecognizer(tap_.get());
}
