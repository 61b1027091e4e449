/*
 * Keeps a number in a text field that two buttons and typing can change. The field's text is the
 * current value, and held_ is the last number written by setValue, which every change passes
 * through to be clamped. A field built by the constructor alone does not react to events; make()
 * also connects the handlers.
 */
#include "ui/controls/StepperField.h"

#include <charconv>
#include <limits>
#include <string>

#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

std::shared_ptr<StepperField> StepperField::make(hv::Rect frame, long long minimumValue) {
    auto stepper = std::make_shared<StepperField>(frame);
    // Set before setValue, which clamps against it.
    stepper->minimumValue = minimumValue;
    stepper->setValue(minimumValue);
    stepper->wire();
    return stepper;
}

StepperField::StepperField(hv::Rect frame) : hv::View(frame) {
    // A frame 120 wide and 30 high gives two 30 by 30 buttons with a 60 wide field between them.
    double w = frame.width(), h = frame.height();
    auto minus = hv::Button::buttonWithType(hv::Button::Type::System);
    minus->setFrame({0, 0, h, h});
    minus->setTitle("-");
    auto plus = hv::Button::buttonWithType(hv::Button::Type::System);
    plus->setFrame({w - h, 0, h, h});
    plus->setTitle("+");
    auto field = std::make_shared<hv::TextField>(hv::Rect(h, 0, w - 2 * h, h));
    field->setTextAlignment(hv::TextAlignment::Center);
    field->setKeyboardType(hv::KeyboardType::NumberPad);
    field->setAccessibilityLabel("數量");
    addSubview(minus);
    addSubview(field);
    addSubview(plus);
    minusBtn_ = minus;
    addBtn_ = plus;
    showField_ = field;
    if (field->text().empty()) field->setText("1");
}

void StepperField::wire() {
    if (auto b = minusBtn()) b->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { minus(); }));
    if (auto b = addBtn()) b->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { add(); }));
    if (auto f = showField())
        f->addTarget(hv::ControlEvent::EditingDidEnd, hv::guarded(this, [this](hv::Control&) { typingEnded(); }));
}

std::optional<long long> StepperField::typed() const {
    auto field = showField();
    if (!field) return std::nullopt;
    const std::string text = field->text();
    long long n = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and stops at the first character that is no
    // digit, so "12a" fails the end check. Empty and overflowing texts come back as errors.
    auto [at, error] = std::from_chars(text.data(), end, n);
    // Digits only, in range, within the bounds.
    if (error != std::errc() || at != end || n < minimumValue || (maximumValue && n > *maximumValue)) return std::nullopt;
    return n;
}

long long StepperField::value() const { return typed().value_or(minimumValue); }

void StepperField::setValue(long long value) {
    if (maximumValue && value > *maximumValue) value = *maximumValue;
    // Checked last, so the minimum wins if the maximum is set below it.
    if (value < minimumValue) value = minimumValue;
    held_ = value;
    if (auto field = showField()) field->setText(std::to_string(value));
}

void StepperField::typingEnded() {
    auto field = showField();
    if (refused && field && !typed()) {
        // Copied before setValue overwrites the field. With a maximum of 10 and 3 held, typing 99
        // puts 3 back and hands "99" to refused; changed is not called.
        const std::string text = field->text();
        setValue(held_);
        refused(text);
        return;
    }
    setValue(value());
    if (changed) changed(held_);
}

void StepperField::minus() {
    const long long n = value();
    // Comparing before subtracting also keeps the lowest long long from overflowing. At the
    // minimum the number stays, yet changed still runs.
    setValue(n > minimumValue ? n - 1 : n);
    if (changed) changed(held_);
}

void StepperField::add() {
    const long long n = value();
    // The largest number stays where it is rather than wrapping round.
    setValue(n < std::numeric_limits<long long>::max() ? n + 1 : n);
    if (changed) changed(held_);
}
