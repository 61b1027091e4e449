/*
 * Makes a system-type button, fills it in and hands the caller shared ownership of it.
 */
#include "ui/controls/TitledButton.h"

#include "platform/ui/Button.h"

std::shared_ptr<hv::Button> titledButton(const std::string& title, hv::Rect frame) {
    auto button = hv::Button::buttonWithType(hv::Button::Type::System);
    button->setFrame(frame);
    button->setTitle(title);
    return button;
}
