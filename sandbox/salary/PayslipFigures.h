#pragma once
#include "platform/foundation/Json.h"

namespace hv::sandbox {

// The figures of a payslip that payroll works out from the employee's records of the
// month, so that the payslip and the lists behind its items always agree:
// - hours and counts: overtime by kind ("overWorks" "1"/"2"/"3"), leave by kind ("leaves"
//   "Y" leave, "X" sick leave, "O" medical period in days of 8 hours), absence
//   ("noWorks"), lateness in minutes ("delayAndLeave") and card exceptions
//   ("cardException");
// - what they earn or cost at the employee's hourly wage (base pay / the month's pay days
//   / 8): overtime at 1.5, 2 and 3 times, leave and absence at 1, sick leave at 0.4, the
//   medical period at 0.25; lateness and card exceptions a fixed fine each;
// - the meal fees ("mealCard"), the room ("dormitory") and the sums of the itemised pay
//   items ("wagesPluses" by main category), with social security the sum of its four
//   insurances.
// `details` holds the employee's lists under those keys (null or missing keys: none).
class PayslipFigures {
public:
    static void apply(Json& payslip, const Json& details, const Json& dormitory);
    // The social-security items of a payslip, as the pay-item details list them.
    static Json insuranceItems(const Json& payslip);
    // The main category the bonus is itemised under; its items follow the month's bonus.
    static constexpr const char* kBonusCategory = "B1";
    static constexpr const char* kInsuranceCategory = "D1";
};

}  // namespace hv::sandbox
