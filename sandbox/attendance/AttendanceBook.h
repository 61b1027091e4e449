#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// The employees' time records, made from "attendance-seed.json": a cycle of typical work
// days, a rest day, the meal-card purchases of such days, and per employee (under
// "employees") his place in the cycle ("cycleShift"), overtime and shift leaves by day of
// the month, leaves by day of the year and any list of his own that replaces a shared
// one. The attendance pages and the payslip both read a person's days here, so that they
// tell one story. Read-only after loading, so the server's threads share it freely.
class AttendanceBook {
public:
    using Day = std::chrono::sys_days;
    // Which of a list's records to take (a reader that answers only what has happened).
    using Keep = std::function<bool(const Json& record)>;

    // One employee's view of the book: his own lists where he has them, the shared ones
    // otherwise; an employee the book does not name has no records.
    class Employee {
    public:
        Employee(const Json& seed, std::string empNo);

        const std::string& empNo() const { return empNo_; }
        bool hasRecords() const { return own_ != nullptr; }
        // His list or entry under `key` (his own, else the shared one); null when none.
        const Json* find(const char* key) const;
        // The entry of `day` from a cycle of work days or the rest-day entry on weekends.
        const Json* entryOf(const char* workKey, const char* restKey, Day day) const;

        // The day's attendance record (punches, exceptions, shift); null without one.
        Json day(Day day) const;
        // The meal-card purchases of the day.
        Json purchases(Day day) const;
        // Cents of the purchases of the days (those `kept`, when given), so that totals add
        // exactly.
        long long purchaseCents(const std::vector<Day>& days, const Keep& kept = {}) const;
        // The overtime records of the month's days up to `upTo` (those `kept`, when given),
        // each with its day and times ("totalWkTime": the actually reported hours of them
        // all), and the shift leaves that offset them (none in a month without overtime).
        struct MonthOvertime {
            Json records = Json::array();
            Json shiftLeaves = Json::array();
        };
        MonthOvertime overtime(int year, int month, Day upTo, const Keep& kept = {}) const;
        // The year's leaves that have begun by `upTo`.
        Json leaves(int year, Day upTo) const;

    private:
        const Json& seed_;
        std::string empNo_;
        const Json* own_ = nullptr;
    };

    AttendanceBook() = default;
    explicit AttendanceBook(const std::filesystem::path& seedFile);

    Employee employee(const std::string& empNo) const { return Employee(seed_, empNo); }

    // A seed's overtime entry as the record of `day`, its times on that day.
    static Json overtimeOn(const Json& item, Day day);
    // "yyyy-MM-ddTHH:mm:ss" of the day at `time`.
    static std::string serverDate(Day day, const std::string& time = "00:00:00");
    static bool isWeekend(Day day);
    // The days from the earlier to the later of the two, up to `upTo`.
    static std::vector<Day> daysBetween(Day a, Day b, Day upTo);
    // The month's days up to `upTo` (none for a month that does not exist).
    static std::vector<Day> monthDays(int year, int month, Day upTo);
    // A day of `year` from a seed's "month" and `dayKey`; nothing when it does not exist.
    static std::optional<Day> dayOfYear(int year, const Json& item, const char* dayKey = "day");

private:
    Json seed_ = Json::object();
};

}  // namespace hv::sandbox
