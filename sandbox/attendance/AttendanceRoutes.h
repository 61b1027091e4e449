#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The employee's time records: punches by day and range, meal-card purchases and
// totals, and overtime by month. Each is made from a seed of typical days in
// "attendance-seed.json" (outside the served folders), laid over the calendar days
// asked for up to today (today's as far as the campus clock has come), so that every
// week and month shows realistic records. Only
// the employees the seed names under "employees" have time records: each starts at his
// own place in the cycle of typical days ("cycleShift") and has his own dormitory stays
// and any other list he carries.
void addAttendanceRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
