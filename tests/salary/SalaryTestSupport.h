/*
 * Builds payslip replies for the fake server and reads alerts and request bodies back for the
 * salary tests.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/AlertView.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/attendance/AttendanceTestSupport.h"

namespace hv::test {

// A payslip record as the server sends it; `fields` overrides or adds keys.
inline Json payslipJson(const std::string& salaryInfoId, const std::string& signStatus, Json fields = Json::object()) {
    Json salary = {{"salaryInfoId", salaryInfoId}, {"empNo", "A0001"},       {"signStatus", signStatus},
                   {"countDay", "21.75"},          {"baseSal", "2100.00"},   {"overtimeFir", "18"},
                   {"overtimePayFir", "412.76"},   {"overtimeThr", "8"},     {"overtimePayThr", "366.90"},
                   {"addItemsFir", "150.00"},      {"realPaySalary", "4108.62"}};
    for (auto it = fields.begin(); it != fields.end(); ++it) salary[it.key()] = it.value();
    return Json{{"salary", salary}};
}

// Null when no alert is visible, so check it before use.
inline std::shared_ptr<AlertView> lastAlert() {
    auto alerts = AlertView::visibleAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

// A body that doesn't parse gives a default Json, so a comparison with the expected object fails
// instead of the parse stopping the test.
inline Json bodyOf(const RecordedRequest& request) { return parseJson(request.body).value_or(Json()); }

}  // namespace hv::test
