/*
 * Works out which days a calendar page holds and keeps its selection and event marks. The page
 * follows from currentDate_ and the settings and is computed afresh on each call, while event
 * marks are cached by reloadData. Paging moves the date, which refreshes the title, and then
 * reloads the marks for the new page. Views and data source are held weakly, so their owners must
 * keep them alive.
 */
#include "platform/ui/MonthCalendarManager.h"

#include <algorithm>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/MonthCalendarContentView.h"
#include "platform/ui/MonthCalendarDataSource.h"
#include "platform/ui/MonthCalendarMenuView.h"

namespace hv {

MonthCalendarManager::MonthCalendarManager() : currentDate_(Date::now()) {}

void MonthCalendarManager::setTimeZone(std::optional<TimeZone> zone) {
    zone_ = std::move(zone);
    refreshViews();
}

// Built on each call, so settings changed through calendarAppearance() count from the next call
// on.
Calendar MonthCalendarManager::calendar() const {
    Calendar c(timeZone());
    c.setFirstWeekday(settings_.firstWeekday);
    return c;
}

void MonthCalendarManager::setMenuMonthsView(const std::shared_ptr<MonthCalendarMenuView>& menu) {
    menu_ = menu;
    refreshViews();
}

void MonthCalendarManager::setContentView(const std::shared_ptr<MonthCalendarContentView>& content) {
    content_ = content;
    // The manager must already be owned by a shared_ptr here; otherwise the weak pointer is empty
    // and the grid describes nothing.
    if (content) content->setManager(weak_from_this());
    refreshViews();
}

// Updates only the date and title; event marks stay as last loaded until reloadData runs.
void MonthCalendarManager::setCurrentDate(Date d) {
    currentDate_ = d;
    refreshViews();
}

void MonthCalendarManager::setCurrentDateSelected(Date d) { selected_ = d; }

void MonthCalendarManager::refreshViews() {
    if (auto menu = menu_.lock()) menu->setText(monthTitle());
}

void MonthCalendarManager::reloadData() {
    ++reloads_;
    // Cleared before the source is looked up, so marks vanish when there is no source.
    eventDays_.clear();
    auto source = dataSource();
    if (!source) return;
    for (Date d : visibleDays())
        if (source->calendarHaveEvent(*this, d)) eventDays_.push_back(d);
}

void MonthCalendarManager::reloadAppearance() {
    refreshViews();
    reloadData();
}

void MonthCalendarManager::loadNextPage() {
    Calendar c = calendar();
    setCurrentDate(settings_.weekModeEnabled ? c.addingDays(currentDate_, 7) : c.addingMonths(currentDate_, 1));
    reloadData();
}

void MonthCalendarManager::loadPreviousPage() {
    Calendar c = calendar();
    setCurrentDate(settings_.weekModeEnabled ? c.addingDays(currentDate_, -7) : c.addingMonths(currentDate_, -1));
    reloadData();
}

std::vector<Date> MonthCalendarManager::visibleDays() const {
    Calendar c = calendar();
    auto back = [&](Date d) {
        int weekday = c.components(d).weekday;
        // Days since the first weekday; adding 7 keeps the remainder from going negative. With
        // Monday first (2), a Sunday (1) gives (1 - 2 + 7) % 7 = 6 days back.
        return c.addingDays(d, -((weekday - settings_.firstWeekday + 7) % 7));
    };
    std::vector<Date> days;
    if (settings_.weekModeEnabled) {
        Date first = back(c.startOfDay(currentDate_));
        for (int i = 0; i < 7; ++i) days.push_back(c.addingDays(first, i));
        return days;
    }
    DateComponents parts = c.components(currentDate_);
    DateComponents firstOfMonth;
    firstOfMonth.year = parts.year;
    firstOfMonth.month = parts.month;
    Date monthStart = c.dateFromComponents(firstOfMonth);
    Date lastDay = c.addingDays(monthStart, c.daysInMonth(parts.year, parts.month) - 1);
    // Runs past the month's end until the last week is full. March 2016 with Monday first starts
    // on 29 February and ends on 3 April, 35 days.
    for (Date d = back(monthStart); d <= lastDay || days.size() % 7 != 0; d = c.addingDays(d, 1)) days.push_back(d);
    return days;
}

bool MonthCalendarManager::isSameDay(Date a, Date b) const {
    Calendar c = calendar();
    // Compares day starts in the calendar's zone, so two moments may share a day in one zone and
    // not in another.
    return c.startOfDay(a) == c.startOfDay(b);
}

bool MonthCalendarManager::isInShownMonth(Date d) const {
    Calendar c = calendar();
    auto a = c.components(d), b = c.components(currentDate_);
    return a.year == b.year && a.month == b.month;
}

bool MonthCalendarManager::hasEvent(Date d) const {
    return std::any_of(eventDays_.begin(), eventDays_.end(), [&](Date e) { return isSameDay(e, d); });
}

std::string MonthCalendarManager::monthTitle() const {
    return DateFormatter("yyyy年M月", Locale("zh_Hans_CN"), timeZone()).format(currentDate_);
}

std::vector<std::string> MonthCalendarManager::weekdaySymbols() const {
    DateFormatter f("EEEEE", Locale("zh_Hans_CN"), timeZone());
    std::vector<std::string> names;
    std::vector<Date> days = visibleDays();
    // The first seven visible days begin at the first weekday, so the names line up with the
    // grid's columns.
    for (std::size_t i = 0; i < 7 && i < days.size(); ++i) names.push_back(f.format(days[i]));
    return names;
}

void MonthCalendarManager::tapDay(Date d) {
    selected_ = d;
    // In month mode a tap on a neighbouring month's day turns to that month; in week mode the week
    // stays put, even when it spans two months.
    if (!settings_.weekModeEnabled && !isInShownMonth(d)) setCurrentDate(d);
    // Told last, so the source sees the new selection and page.
    if (auto source = dataSource()) source->calendarDidDateSelected(*this, d);
}

}  // namespace hv
