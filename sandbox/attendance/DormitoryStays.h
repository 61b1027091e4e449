#pragma once
#include <chrono>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// An employee's dormitory stays, each dated by the calendar ("inDate", and "outDate" once
// he has moved out, "yyyy-MM-dd") with what a month of it costs ("charges": its
// "firstMonth", its ordinary months "perMonth" and its "lastMonth", each as water,
// electricity, management and room). The dormitory page lists the stays as they stand on
// a day and the payslip charges each month what the stays of that month cost, so both
// read the same records: a month's charge never depends on the day it is read.
class DormitoryStays {
public:
    using Day = std::chrono::sys_days;

    // `stays`: the employee's seeded "dormitories" (null: none).
    explicit DormitoryStays(const Json* stays) : stays_(stays) {}

    // The stays begun by `today`, as the dormitory page lists them: the fees of the first,
    // the last and an ordinary month, and the ordinary months passed; a stay not ended by
    // today runs to today, its last month this one, at what this month's payslip charges.
    Json listed(Day today) const;
    // What the stays charge in a calendar month, as one record of the month (the room of
    // the last stay begun by then, the sums of the stays' water, electricity, management
    // and room fees): each stay's first month, its last month once he has moved out, or
    // an ordinary month between. Null in a month no stay charges.
    Json monthCharges(int year, int month) const;

private:
    const Json* stays_;
};

}  // namespace hv::sandbox
