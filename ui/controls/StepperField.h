#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace hv {
class Button;
class TextField;
}

// A whole number field between a minus and a plus button: minus stops at
// `minimumValue`, plus has no bound, and a text that is not such a number counts as
// the minimum (and is written so when a button is pressed or typing ends).
class StepperField : public hv::View {
public:
    static std::shared_ptr<StepperField> make(hv::Rect frame, long long minimumValue = 1);
    explicit StepperField(hv::Rect frame);

    std::shared_ptr<hv::Button> minusBtn() const { return minusBtn_.lock(); }
    std::shared_ptr<hv::Button> addBtn() const { return addBtn_.lock(); }
    std::shared_ptr<hv::TextField> showField() const { return showField_.lock(); }
    long long minimumValue = 1;

    // The number the field holds, read by the rule above.
    long long value() const;
    void setValue(long long value);
    void minus();
    void add();

private:
    void wire();

    std::weak_ptr<hv::Button> minusBtn_, addBtn_;
    std::weak_ptr<hv::TextField> showField_;
};
