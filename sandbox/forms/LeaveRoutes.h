#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sandbox/attendance/FiledLeave.h"

namespace hv::sandbox {

class ApplicationBook;
class AttendanceBook;
class CampusHolidays;
class EmployeeBook;
class Sandbox;

// The kind of the ledger and of the photo-group backers that leaves are.
inline constexpr const char* kLeaveDraftsKind = "leave drafts";

// The leave application's server side, with the rules a real server keeps:
//   - look-ups: leave types and classes, the employee's balances of a year (the year's
//     rights less every leave his calendar holds in that year, taken or booked, less his
//     live leaves the calendar does not hold yet: the balance a start allows), contact
//     data, an
//     agent's name, the shift of a day (rest days: weekends and the campus's statutory
//     holidays), the working days
//     between two schedule dates;
//   - insert and update of the asking employee's own leaves only, checked (known type
//     and class, dates that read and do not run backwards, days above 0, a length its
//     class allows (a class of fixed length runs its calendar days, across the year's turn
//     too; any other lies within one year), a first day in a year the rights are kept
//     for: this campus year or the next (last year's through January), within the campus
//     calendar's years, a reason of 2 to 200 characters, an agent who exists and is not the
//     applicant), keeping the
//     form's columns only: the applicant, his department and contacts are the employee
//     book's, the day of application the campus clock's; the state reset;
//   - the submit check: only an open or rejected leave of the applicant that passes the
//     save's checks as stored, with the photos its class needs still in his group,
//     within the balance its year leaves, over no time his calendar already holds as
//     leave and not overlapping another of his leaves; it answers
//     "moreOrEqual14". The start of a leave's sign-off runs the same check.
// Data from "leave.json" of the data folder (types, classes, each employee's rights of a
// year, the shift); the leaves live in the application book, the leave taken in the
// attendance book's calendars; applicants and agents are the employee book's.
void addLeaveRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> book, const std::filesystem::path& file,
                    std::shared_ptr<const EmployeeBook> employees, std::shared_ptr<const CampusHolidays> holidays,
                    std::shared_ptr<const AttendanceBook> time);

// Each of the employee's own leaves that draws on his balance (in sign-off, confirmed,
// approved or in process), its kind named by its class: his calendar holds its days as his
// leave, in place of work, and keeps an arriving leave off them, so that a day holds one
// leave and is counted once. With `asOf` (a server stamp), those that did at that instant,
// as they stood then.
std::vector<FiledLeave> liveLeaves(const ApplicationBook& book, const std::string& userNo,
                                   const std::string& asOf = {});

}  // namespace hv::sandbox
