/*
 * Writes the manager's visible days as lines of text and maps a tapped part back to a manager
 * call. Both directions walk visibleDays in the same order, so the parts described and the indexes
 * accepted must change together.
 */
#include "platform/ui/MonthCalendarContentView.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/ui/MonthCalendarManager.h"

namespace hv {

std::vector<ContentDescription::Line> MonthCalendarContentView::describeContent() const {
    std::vector<Line> lines;
    auto manager = manager_.lock();
    if (!manager) return lines;
    // The title between the arrows is not tappable, so the arrows are parts 0 and 1 and the days
    // start at 2.
    lines.push_back({{"‹", true, "previous"}, {manager->monthTitle()}, {"›", true, "next"}});
    Line header;
    for (const auto& name : manager->weekdaySymbols()) header.push_back({name});
    lines.push_back(header);
    DateFormatter dayName("yyyy-MM-dd", std::nullopt, manager->timeZone());
    Calendar c = manager->calendar();
    auto days = manager->visibleDays();
    Line week;
    for (Date d : days) {
        // Marks are added from the inside out: a selected 5 with an event, outside the shown
        // month, becomes "*( 5)•*".
        std::string text = std::to_string(c.components(d).day);
        if (text.size() < 2) text = " " + text;
        if (!manager->isInShownMonth(d)) text = "(" + text + ")";
        if (manager->hasEvent(d)) text += "•";
        if (auto selected = manager->currentDateSelected(); selected && manager->isSameDay(*selected, d))
            text = "*" + text + "*";
        week.push_back({text, true, dayName.format(d)});
        if (week.size() == 7) {
            lines.push_back(std::move(week));
            // Brings the moved-from vector back to a known empty state before the next week.
            week.clear();
        }
    }
    if (!week.empty()) lines.push_back(std::move(week));
    return lines;
}

bool MonthCalendarContentView::activatePart(std::size_t index) {
    auto manager = manager_.lock();
    if (!manager) return false;
    if (index == 0) {
        manager->loadPreviousPage();
        return true;
    }
    if (index == 1) {
        manager->loadNextPage();
        return true;
    }
    auto days = manager->visibleDays();
    // Indexes 0 and 1 have returned above, so the unsigned subtraction cannot wrap. Index 9 means
    // days[7], the first day of the second week.
    if (index - 2 >= days.size()) return false;
    manager->tapDay(days[index - 2]);
    return true;
}

}  // namespace hv
