#pragma once
#include <map>
#include <string>
#include <tuple>

namespace hv {
class Date;
}

namespace hv::sandbox {

// The study credited to each employee: one running total per campus day, employee and
// chapter, whatever number of reports made it up. The rankings and the study records add
// these up, so that what a read costs follows the days and chapters studied, never the
// number of reports.
class StudyTotals {
public:
    // Adds `milliseconds` (nothing when below 0) to the employee's total of a chapter on the
    // campus day `day` ("yyyy-MM-dd"; a longer text is read to its day): from then on the
    // employee is among those who studied that day. Seeded study names no chapter: 0.
    void add(const std::string& day, const std::string& userNo, long long chapter, long long milliseconds);
    // Adds study that ended at `end` and lasted `milliseconds` to the campus days it spans:
    // a session from 23:59:24 to 00:00:04 gives 36 s to the first day and 4 s to the next.
    void addEndingAt(const Date& end, const std::string& userNo, long long chapter, long long milliseconds);
    // Each employee's study on the days from `firstDay` to `lastDay`, both counted (texts
    // read to their days, as above).
    std::map<std::string, long long> byEmployeeBetween(const std::string& firstDay, const std::string& lastDay) const;
    // All the employee's study, on every day.
    long long totalOf(const std::string& userNo) const;

private:
    // day -> (employee, chapter) -> milliseconds
    std::map<std::string, std::map<std::pair<std::string, long long>, long long>> byDay_;
};

}  // namespace hv::sandbox
