/*
 * Turns the payslip's text id into a number, trying an integer first because a double loses digits
 * above 2^53.
 */
#include "platform/foundation/CheckedNumber.h"
#include "salary/records/EmpSalaryDetails.h"

long long EmpSalaryDetails::salaryId() const {
    if (!salaryInfoId) return 0;
    long long id = 0;
    if (hv::record_detail::parseInteger(*salaryInfoId, id)) return id;
    double value = 0;
    return hv::record_detail::parseDouble(*salaryInfoId, value) ? hv::checkedInteger<long long>(value).value_or(0) : 0;
}
