#pragma once
#include <string>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

// The period a study ranking covers: everything since 2015, a year, a month or a week,
// as picked and then stepped back and forth. Weeks run Monday to Sunday and carry the
// calendar's week number (under its first weekday) and the year that week belongs to.
class RankingPeriod {
public:
    enum class Kind { Cumulative, Year, Month, Week };
    struct Week {
        int year = 0;
        int number = 0;
        hv::Date start, end;  // the Monday and the Sunday, at midnight
        std::string text;     // "2016年第11周(03.07-03.13)"
    };
    static constexpr const char* kFirstDate = "2015-01-01T00:00:00";

    // The cumulative period, seen from `now` under `calendar`.
    RankingPeriod(hv::Calendar calendar, hv::Date now);

    // What the pickers offer.
    std::vector<std::string> yearRows() const;  // this year and the four before, "2016年"
    std::vector<std::vector<std::string>> monthWheels() const;  // three years; " 1月" ... "12月"
    std::vector<Week> weeks() const;  // the weeks of this week's year, newest (holding today) first

    void pickCumulative();
    void pickYear(std::size_t row);
    void pickMonth(std::size_t yearRow, std::size_t monthRow);
    void pickWeek(const Week& week);
    void stepBack();
    void stepForward();
    bool canStepBack() const;
    bool canStepForward() const;

    Kind kind() const { return kind_; }
    std::string title() const;
    std::string firstDate() const;
    std::string lastDate() const;

    // The week holding `day` (Monday to Sunday).
    Week weekHolding(hv::Date day) const;

private:
    Week weekFrom(hv::Date monday) const;
    static std::string twoDigits(int n);
    std::string dayText(hv::Date day) const;

    hv::Calendar calendar_;
    hv::Date now_;
    int thisYear_ = 0;
    Week thisWeek_;
    Kind kind_ = Kind::Cumulative;
    int year_ = 0, month_ = 0;
    Week week_;
    bool asPicked_ = false;  // the title shows the picker's padding until a step
};
