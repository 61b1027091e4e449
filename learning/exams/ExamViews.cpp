/*
 * Builds the buttons and labels that the exam screens share, so that their style is set in one
 * place.
 */
#include "learning/exams/ExamViews.h"

#include "core/MixUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

// The button comes back without a parent view, so the caller has to add it; label adds its own.
std::shared_ptr<hv::Button> ExamViews::button(hv::Rect frame) {
    auto button = std::make_shared<hv::Button>();
    button->setFrame(frame);
    MixUtil::setButtonType(*button);
    return button;
}

std::shared_ptr<hv::Label> ExamViews::label(hv::View& into, hv::Rect frame, double size) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(size));
    into.addSubview(label);
    return label;
}
