#pragma once
#include "platform/foundation/Json.h"

namespace hv::sandbox {

// The figures of a payslip that payroll works out from the employee's records of the
// month, by the rules the payslip prints, so that the sheet, the lists behind its items
// and the sums all agree:
// - hours and counts: overtime by kind ("overWorks" "1"/"2"/"3", actually reported hours
//   "wkTimeNum2"), leave by kind ("leaves" "Y" leave, "X" sick leave, "O" medical period
//   in days of 8 hours; "lavHour"), absence ("noWorks" "sumQq"), lateness in minutes
//   ("delayAndLeave": "timeDelay" of a late arrival, "timeLeave" of an early leave) and
//   card exceptions ("cardException" "exceptionCount");
// - the hourly wage the sheet prints: (base pay + assessed-post allowance + position
//   allowance) / 21.75 / 8; overtime at 1.5 (weekday), 2 (rest day) and 3 (holiday) times
//   it, personal leave and absence at 1, sick leave at 0.4, the medical period at 0.25;
//   lateness and card exceptions a fixed fine each;
// - the meal fees ("mealCard": the purchases not waived), the room (the month's charges,
//   "dormitory": one record of water, electricity, management and room fees) and the
//   sums of the itemised pay items ("wagesPluses" by main category), each insurance its
//   printed share of the employee's own insurance base ("insuranceBase") and social
//   security the sum of the four;
// - the totals: gross is the earnings the sheet lists less its leave, absence, lateness
//   and card-exception deductions; net is gross less the withholdings it lists below
//   gross, with the medical claim (a reimbursement, outside the taxable gross) paid on
//   top; the bonus paid is the bonus payable plus its additions less its deductions and
//   its tax.
// `records` holds the employee's lists under those keys (missing keys: none).
class PayslipFigures {
public:
    static void apply(Json& payslip, const Json& records);
    // Cents of `hours` (hundredths) at `factor` hundredths of the payslip's hourly wage,
    // rounded half up.
    static long long hourlyCents(const Json& payslip, long long hours, long long factor);
    // The social-security items of a payslip, as the pay-item details list them.
    static Json insuranceItems(const Json& payslip);
    // The main category the bonus is itemised under; its items follow the month's bonus.
    static constexpr const char* kBonusCategory = "B1";
    static constexpr const char* kInsuranceCategory = "D1";
};

}  // namespace hv::sandbox
