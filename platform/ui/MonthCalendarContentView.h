#pragma once
#include <memory>

#include "platform/ui/ContentDescription.h"
#include "platform/ui/View.h"

namespace hv {

class MonthCalendarManager;

// The grid of days of a month calendar: weekday names over the weeks on screen, the
// selected day marked, event days dotted, with arrows to the previous and next page.
class MonthCalendarContentView : public View, public ContentDescription {
public:
    using View::View;
    const char* kind() const override { return "MonthCalendarContentView"; }

    void setManager(std::weak_ptr<MonthCalendarManager> manager) { manager_ = std::move(manager); }

    std::vector<Line> describeContent() const override;
    // Tappable areas: 0 the previous page, 1 the next page, then the days in order.
    bool activatePart(std::size_t index) override;

private:
    std::weak_ptr<MonthCalendarManager> manager_;
};

}  // namespace hv
