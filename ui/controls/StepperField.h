#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace hv {
class Button;
class TextField;
}

// A whole number field between a minus and a plus button: minus stops at
// `minimumValue`, plus at `maximumValue` (none: no bound), and a text that is not such
// a number counts as the minimum (and is written so when a button is pressed or typing
// ends). With `refused` set, typing that ends outside the bounds is handed to it and
// the field goes back to the last number it held instead.
class StepperField : public hv::View {
public:
    static std::shared_ptr<StepperField> make(hv::Rect frame, long long minimumValue = 1);
    explicit StepperField(hv::Rect frame);

    std::shared_ptr<hv::Button> minusBtn() const { return minusBtn_.lock(); }
    std::shared_ptr<hv::Button> addBtn() const { return addBtn_.lock(); }
    std::shared_ptr<hv::TextField> showField() const { return showField_.lock(); }
    long long minimumValue = 1;
    std::optional<long long> maximumValue;
    // After a button or typing changed the number (the new number).
    std::function<void(long long)> changed;
    // Typing that ended on text outside the bounds (the text typed).
    std::function<void(const std::string&)> refused;

    // The number the field holds, read by the rule above.
    long long value() const;
    void setValue(long long value);
    void minus();
    void add();

private:
    void wire();
    void typingEnded();
    // The typed text as a number within the bounds, if it is one.
    std::optional<long long> typed() const;

    long long held_ = 1;  // the number last shown, for a refused typing

    std::weak_ptr<hv::Button> minusBtn_, addBtn_;
    std::weak_ptr<hv::TextField> showField_;
};
