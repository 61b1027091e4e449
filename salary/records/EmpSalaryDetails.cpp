#include "salary/records/EmpSalaryDetails.h"

long long EmpSalaryDetails::salaryId() const {
    if (!salaryInfoId) return 0;
    long long id = 0;
    if (hv::record_detail::parseInteger(*salaryInfoId, id)) return id;
    double value = 0;
    return hv::record_detail::parseDouble(*salaryInfoId, value) ? static_cast<long long>(value) : 0;
}
