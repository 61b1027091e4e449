#include "ui/controls/StepperField.h"

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

StepperField::StepperField(hv::Rect frame) : hv::View(frame) {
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
    addSubview(minus);
    addSubview(field);
    addSubview(plus);
    minusBtn_ = minus;
    addBtn_ = plus;
    showField_ = field;
    if (field->text().empty()) field->setText("1");
}
