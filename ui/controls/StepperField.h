#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace hv {
class Button;
class TextField;
}

// A number field between a minus and a plus button. The buttons do nothing yet.
class StepperField : public hv::View {
public:
    explicit StepperField(hv::Rect frame);

    std::shared_ptr<hv::Button> minusBtn() const { return minusBtn_.lock(); }
    std::shared_ptr<hv::Button> addBtn() const { return addBtn_.lock(); }
    std::shared_ptr<hv::TextField> showField() const { return showField_.lock(); }
    int minimumValue = 0;

private:
    std::weak_ptr<hv::Button> minusBtn_, addBtn_;
    std::weak_ptr<hv::TextField> showField_;
};
