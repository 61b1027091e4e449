#pragma once
#include <memory>

namespace hv::sandbox {

class AttendanceBook;
class Sandbox;

// The employee's time records from the attendance book: punches by day and range,
// meal-card purchases and totals, overtime by month, leaves, door readings, dormitory
// stays and health checks, laid over the calendar days asked for up to today, so that
// every week and month shows realistic records. Only the employees the book names have
// time records.
void addAttendanceRoutes(Sandbox& sandbox, std::shared_ptr<const AttendanceBook> book);

}  // namespace hv::sandbox
