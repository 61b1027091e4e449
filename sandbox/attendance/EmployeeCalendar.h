#pragma once
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/attendance/FiledLeave.h"

namespace hv::sandbox {

class CampusHolidays;

// One employee's days, month by month, the one source of his attendance, overtime and
// leave: each day has its kind (work day, rest day or statutory holiday of the campus),
// the shift of a work day, the leave taken on it, the overtime reported for it and the
// punches, and from these what the day charges (absence, lateness, early leave, missed
// punches). The seed says what happens on which day of a month by its kind ("the 3rd
// work day", "the last work day", "the 1st holiday"), so every month of any year reads
// true; what contradicts the day is not taken (see `month`), nor a leave that could not be
// known yet on the day the calendar is read. The employee's own filed leaves that hold their
// days (FiledLeave) are on the calendar as his leave, in place of work, whenever they were
// filed. A day holds one leave, whatever its source: a leave of the seed keeps off the days
// his filed leaves hold.
//
// Seed ("calendar", the shared one with the employee's own keys over it):
//   "shift": {"code", "name", "times": [in, lunch out, lunch in, out], "night": bool}
//   "punchCycle": [[minutes off each of the four times], ...] on-time days, by day of month
//   "events": [{"on": "work"|"rest"|"holiday", "nth": n (-1 the last), "months": [..],
//               "late": min | "early": min | "absent": true | "missed": "in"|"out" |
//               "leave": {"kind", "days", "part": "am"|"pm", "cause"} |
//               "overtime": {"plan": [from, to], "actual": [from, to], "msttNo",
//                            "approvedAfter": days}}]
class EmployeeCalendar {
public:
    using Day = std::chrono::sys_days;
    enum class Kind { Work, Rest, Holiday };

    // Minutes from the day's midnight; a night shift's times run on past 24:00.
    struct Span {
        int begin = 0, end = 0;
    };
    struct Shift {
        std::string code, name;
        int times[4] = {480, 720, 810, 1050};
        bool night = false;
        double hours() const { return double(times[1] - times[0] + times[3] - times[2]) / 60; }
        int segmentBegin(int i) const { return times[2 * i]; }
        int segmentEnd(int i) const { return times[2 * i + 1]; }
    };
    struct Leave {
        std::string kind, cause;
        Span span;
        double hours = 0;
        int record = 0;  // its leave record within the month
    };
    struct Overtime {
        Span plan;
        std::optional<Span> actual;
        double planHours = 0, actualHours = 0;
        std::string state;               // the code as seeded
        std::optional<Day> approvedOn;   // when it is (or will be) approved
        // Whether it counts as overtime worked: actually reported, neither refused nor deleted.
        bool worked() const;
        // Its state code as of `today`: an approved report settles once its month is over.
        std::string stateOn(Day today) const;
        bool approvedBy(Day day) const { return approvedOn && *approvedOn <= day; }
    };
    static constexpr int kMissing = -1;
    struct CalendarDay {
        Day date{};
        Kind kind = Kind::Work;
        std::string holiday;
        Shift shift;
        std::vector<std::pair<int, int>> punches;  // in, out; kMissing for a missed punch
        std::vector<Leave> leaves;
        std::vector<Overtime> overtime;
        int lateMinutes = 0, earlyMinutes = 0;
        double absentHours = 0;
        std::string cardCodes;  // "U" a missed punch-in, "V" a missed punch-out
        double leaveHours() const;
        bool nightShift() const { return kind == Kind::Work && shift.night && !punches.empty(); }
    };
    struct LeaveRecord {
        std::string kind, cause;
        Day first{}, last{};
        int begin = 0, end = 0;
        double days = 0;
        bool filed = false;  // one of his own filed leaves, not the seed's
    };
    struct Month {
        std::vector<CalendarDay> days;
        std::vector<LeaveRecord> leaves;
    };

    // `knownBy`: the campus day the calendar is read on. Leave that is booked ahead (see
    // `bookableAhead`) is on the calendar from the start; any other leave (an illness, a
    // medical period) only once its first day has come, as a filed application would be,
    // and only on the days his `filed` leaves leave free (it begins on the first of them).
    // His `filed` leaves hold their work days from the start, each day as its part says (one
    // of fixed length every day it runs, rest days and holidays too).
    EmployeeCalendar(const Json& shared, const Json* own, const CampusHolidays& holidays, Day knownBy,
                     std::vector<FiledLeave> filed = {});

    // Whether a leave kind ("J" 年休假) is one a person books before its day: annual leave,
    // planned personal leave, public duties, trips and shift swaps. Sickness, medical
    // periods, injuries, births and bereavements are not.
    static bool bookableAhead(const std::string& kind);

    // The month's days. Taken as the seed says, except what a sound record cannot hold: a
    // day of leave or absence has no overtime, weekday overtime starts after the shift and
    // lies within the punches (which run on to its end), a leave hour is neither absence
    // nor lateness (the punches close around the time on leave: none on a day of leave),
    // and an event on a day its kind lacks (a holiday in a month without one) does not
    // happen. The records of his filed leaves are in the month of their first day (one
    // that runs into the next year also in its January, for its days there).
    Month month(int year, int month) const;
    CalendarDay day(Day day) const;

    static std::string clock(int minutes);  // "HH:mm"
    static std::optional<int> minutesOf(const std::string& text);

private:
    const Json* field(const char* key) const;
    bool filedOn(Day day) const;

    const Json& shared_;
    const Json* own_;
    const CampusHolidays& holidays_;
    Day knownBy_;
    std::vector<FiledLeave> filed_;
    Shift shift_;
    // The month `day` read last (yyyymm), so that reading a month day by day works it out
    // once; shared by the copies of this calendar.
    struct LastMonth {
        std::mutex mutex;
        int yyyymm = 0;
        std::shared_ptr<const Month> month;
    };
    std::shared_ptr<LastMonth> last_ = std::make_shared<LastMonth>();
};

}  // namespace hv::sandbox
