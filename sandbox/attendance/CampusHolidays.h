#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace hv::sandbox {

// The campus's statutory holidays, year by year, read once from "campus-holidays.json":
// {"years": {"2026": [{"name": "國慶節", "days": ["10-01", ...]}, ...]}}; a day off in lieu
// of one ("statutory": false) is a rest day, not a holiday, and a weekend day swapped for
// it ("work": true) a work day. A year the file does not list has none. Rest days are the
// weekends but the swapped ones, and these days; the attendance
// calendar, holiday overtime and the leave forms all read them here. Read-only after
// loading, so the server's threads share it freely.
class CampusHolidays {
public:
    using Day = std::chrono::sys_days;

    CampusHolidays() = default;
    explicit CampusHolidays(const std::filesystem::path& file);

    // The holiday's name on `day`; empty on any other day.
    std::string holidayOn(Day day) const;
    bool isHoliday(Day day) const { return days_.count(day) > 0; }
    static bool isWeekend(Day day);
    // A weekend day not swapped for a work day, a statutory holiday or a day off in lieu.
    bool isRestDay(Day day) const {
        return (isWeekend(day) && !workDays_.count(day)) || isHoliday(day) || daysOff_.count(day) > 0;
    }
    // Whether the file lists `year`: beyond its years no day can be told a rest day.
    bool coversYear(int year) const { return years_.count(year) > 0; }

private:
    std::map<Day, std::string> days_;
    std::map<Day, std::string> daysOff_;
    std::map<Day, std::string> workDays_;
    std::set<int> years_;
};

}  // namespace hv::sandbox
