#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

namespace hv {

class MonthCalendarContentView;
class MonthCalendarDataSource;
class MonthCalendarMenuView;

// A month calendar: a title strip and a grid of days, with a shown date (which month
// or week is on screen), a selected day and event marks, switchable between a whole
// month and one week. Gregorian, in the device's time zone unless another is set, titles
// in Chinese.
class MonthCalendarManager : public std::enable_shared_from_this<MonthCalendarManager> {
public:
    struct Settings {
        int firstWeekday = 1;            // 1 = Sunday, 2 = Monday
        double dayCircleRatio = 1.0;     // the selected day's circle against the cell
        double ratioContentToMenu = 1.0;
        bool weekModeEnabled = false;
    };

    // Held by shared_ptr: the grid reaches its manager weakly.
    MonthCalendarManager();

    Settings& calendarAppearance() { return settings_; }
    const Settings& calendarAppearance() const { return settings_; }
    // The zone whose days the grid shows; the device's unless set.
    TimeZone timeZone() const { return zone_ ? *zone_ : TimeZone::device(); }
    void setTimeZone(std::optional<TimeZone> zone);
    Calendar calendar() const;

    void setMenuMonthsView(const std::shared_ptr<MonthCalendarMenuView>& menu);
    void setContentView(const std::shared_ptr<MonthCalendarContentView>& content);
    void setDataSource(std::weak_ptr<MonthCalendarDataSource> d) { dataSource_ = std::move(d); }
    std::shared_ptr<MonthCalendarDataSource> dataSource() const { return dataSource_.lock(); }

    Date currentDate() const { return currentDate_; }
    void setCurrentDate(Date d);
    std::optional<Date> currentDateSelected() const { return selected_; }
    void setCurrentDateSelected(Date d);

    // Event marks and days again from the data source; the look after a mode change.
    void reloadData();
    void reloadAppearance();
    // One month (one week in week mode) on or back.
    void loadNextPage();
    void loadPreviousPage();

    // The days on screen: whole weeks covering the shown month, or the shown week.
    std::vector<Date> visibleDays() const;
    bool isSameDay(Date a, Date b) const;
    bool isInShownMonth(Date d) const;
    bool hasEvent(Date d) const;
    // "2016年3月"
    std::string monthTitle() const;
    // The weekday names from the first weekday on ("一" ... "日").
    std::vector<std::string> weekdaySymbols() const;
    int reloadCount() const { return reloads_; }

    // The user taps a day of the grid.
    void tapDay(Date d);

private:
    void refreshViews();

    Settings settings_;
    std::optional<TimeZone> zone_;
    Date currentDate_;
    std::optional<Date> selected_;
    std::weak_ptr<MonthCalendarMenuView> menu_;
    std::weak_ptr<MonthCalendarContentView> content_;
    std::weak_ptr<MonthCalendarDataSource> dataSource_;
    std::vector<Date> eventDays_;
    int reloads_ = 0;
};

}  // namespace hv
