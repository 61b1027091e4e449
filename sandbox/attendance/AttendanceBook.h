#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/attendance/DormitoryStays.h"
#include "sandbox/attendance/EmployeeCalendar.h"

namespace hv::sandbox {

class CampusClock;
class CampusHolidays;

// The employees' time records, made from "attendance-seed.json": per employee (under
// "employees") his calendar of days (EmployeeCalendar, the shared "calendar" with his own
// keys over it), the meal-card purchases of a day at work and of a day off, his door
// gates, rooms and health checks. Every attendance page and the payslip read a person's
// days here, each record a view of his calendar, so that they tell one story; his calendar
// hears of the leaves he filed that hold their days each time it is read, and shows them
// as his leave (a day holds one leave). Read-only after loading, so the server's threads
// share it freely.
class AttendanceBook {
public:
    using Day = std::chrono::sys_days;
    using CalendarDay = EmployeeCalendar::CalendarDay;
    // Which of a list's records to take (a reader that answers only what has happened).
    using Keep = std::function<bool(const Json& record)>;

    // One employee's view of the book; an employee the book does not name has no records.
    class Employee {
    public:
        // His view with `filed` the leaves his calendar holds (the book's `filedLeaves`).
        Employee(const AttendanceBook& book, std::string empNo, std::vector<FiledLeave> filed);

        const std::string& empNo() const { return empNo_; }
        bool hasRecords() const { return own_ != nullptr; }
        // His list or entry under `key` (his own, else the shared one); null when none.
        const Json* find(const char* key) const;

        // His dormitory stays (none without records).
        DormitoryStays stays() const { return DormitoryStays(find("dormitories")); }
        // His calendar's month, its day (none without records).
        EmployeeCalendar::Month month(int year, int month) const;
        std::optional<CalendarDay> calendarDay(Day day) const;
        // The calendar days from the earlier to the later of the two, up to `upTo`.
        std::vector<CalendarDay> daysBetween(Day a, Day b, Day upTo) const;

        // The day's attendance record (punches, exceptions, shift, leave, overtime); null
        // without one.
        Json day(Day day) const;
        Json record(const CalendarDay& day) const;
        // The meal-card purchases of the day.
        Json purchases(Day day) const;
        Json purchases(const CalendarDay& day) const;
        // Cents of the purchases of the days (those `kept`, when given), so that totals add
        // exactly.
        long long purchaseCents(const std::vector<Day>& days, const Keep& kept = {}) const;
        // The door readings of the day: entering before each punch-in, leaving after each
        // punch-out.
        Json doorReadings(Day day) const;
        // The overtime reported for the month's days up to `upTo` (those `kept`, when given),
        // in their states of `today`, each with the month's hours worked ("totalWkTime": the
        // actually reported hours of the reports neither refused nor deleted), and the shift
        // leaves (調班) of the month that offset them (none in a month without overtime).
        struct MonthOvertime {
            Json records = Json::array();
            Json shiftLeaves = Json::array();
        };
        MonthOvertime overtime(int year, int month, Day upTo, Day today, const Keep& kept = {}) const;
        // Every leave of the year the calendar holds of its own, taken or booked: a leave is a
        // fact from the day it is booked, not from the day it begins (an illness from its
        // first day). Not his filed leaves: the leave book counts those from the filings.
        Json leaves(int year) const;
        // The leave records of the year: the calendar's own and his filed leaves that hold
        // their days, each once.
        Json leaveRecords(int year) const;

    private:
        const AttendanceBook& book_;
        std::string empNo_;
        const Json* own_ = nullptr;
        std::optional<EmployeeCalendar> calendar_;
    };

    // The leaves an employee filed himself that hold their days, as his leave book has them
    // when his days are read, or as it had them at the instant `asOf` (a server stamp) when
    // one is given; each kind named by its class ("事假").
    using FiledLeaves = std::function<std::vector<FiledLeave>(const std::string& empNo, const std::string& asOf)>;

    // `clock`: the campus day each employee's view is read on (see EmployeeCalendar);
    // `filed`: his own leaves that hold their days, his leave there in place of work.
    AttendanceBook(const std::filesystem::path& seedFile, std::shared_ptr<const CampusHolidays> holidays,
                   std::shared_ptr<const CampusClock> clock, FiledLeaves filed = {});

    // His view as the leave book stands now; as it stood when `filed` was read from it, so
    // that what is worked out of his days can be kept with what it depends on.
    Employee employee(const std::string& empNo) const { return Employee(*this, empNo, filedLeaves(empNo)); }
    Employee employee(const std::string& empNo, std::vector<FiledLeave> filed) const {
        return Employee(*this, empNo, std::move(filed));
    }
    // His filed leaves that hold their days, each kind by its code: besides the seed and the
    // day, all his days depend on. With `asOf`, those that held them at that instant.
    std::vector<FiledLeave> filedLeaves(const std::string& empNo, const std::string& asOf = {}) const;
    const CampusHolidays& holidays() const { return *holidays_; }

    // The overtime report's record of `day`, its state that of `today`.
    static Json overtimeRecord(const CalendarDay& day, const EmployeeCalendar::Overtime& overtime, Day today);
    // The kind of overtime of a day's kind ("1" weekday, "2" rest day, "3" holiday).
    static const char* overtimeKind(EmployeeCalendar::Kind kind);
    // A leave record of the leave pages.
    static Json leaveRecord(const EmployeeCalendar::LeaveRecord& leave);
    // The name of a leave kind ("Y" 事假), and the kind of a name (the name itself when the
    // book has no code for it).
    std::string leaveName(const std::string& kind) const;
    std::string leaveKind(const std::string& name) const;
    // "yyyy-MM-ddTHH:mm:ss" of the day at `time`; at `minutes` past its midnight.
    static std::string serverDate(Day day, const std::string& time = "00:00:00");
    static std::string serverTime(Day day, int minutes);
    // The days from the earlier to the later of the two, up to `upTo`.
    static std::vector<Day> daysBetween(Day a, Day b, Day upTo);
    // The month's days up to `upTo` (none for a month that does not exist).
    static std::vector<Day> monthDays(int year, int month, Day upTo);
    // A day of `year` from a seed's "month" and `dayKey`; nothing when it does not exist.
    static std::optional<Day> dayOfYear(int year, const Json& item, const char* dayKey = "day");

private:
    Json seed_ = Json::object();
    std::shared_ptr<const CampusHolidays> holidays_;
    std::shared_ptr<const CampusClock> clock_;
    FiledLeaves filed_;
};

}  // namespace hv::sandbox
