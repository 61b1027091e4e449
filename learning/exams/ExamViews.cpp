#include "learning/exams/ExamViews.h"

#include "core/MixUtil.h"
#include "platform/ui/Button.h"

std::shared_ptr<hv::Button> ExamViews::button(hv::Rect frame) {
    auto button = std::make_shared<hv::Button>();
    button->setFrame(frame);
    MixUtil::setButtonType(*button);
    return button;
}
