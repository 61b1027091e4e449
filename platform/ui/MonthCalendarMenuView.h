#pragma once
#include "platform/ui/Label.h"

namespace hv {

// The month title strip of a month calendar.
class MonthCalendarMenuView : public Label {
public:
    using Label::Label;
};

}  // namespace hv
