#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace hv::sandbox {

class EmployeeBook;
class Sandbox;

// The contribution themes, rankings and each employee's own contributions, seeded from
// "contributions.json" of the data folder (outside the served folders):
//   {"themes": [... with "startInDays"/"endInDays" counted from today ...],
//    "history": {"<userNo>": [...]}, "employees": [...]}.
// Saving, submitting and deleting concern only the asking employee's own records and
// last for the run. A new contribution answers a running theme of its kind; a save
// keeps only its form's columns; the contributor's name and department are HR's
// (`employees`). A submit runs the save's checks again on the stored record, its photos
// those still in the contributor's group.
// Division counts differ by period; one month gone by fails (`kFailingCountsMonth`).
void addContributionRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                           std::shared_ptr<const EmployeeBook> employees);

class CampusClock;

// The one month ("yyyy-MM") whose division counts fail, whatever the day they are asked.
inline constexpr const char* kFailingCountsMonth = "2026-03";

// "yyyy-MM" of the month `back` months before this one at the campus.
std::string monthBefore(const CampusClock& clock, int back);

}  // namespace hv::sandbox
