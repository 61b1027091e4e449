#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class ApplicationBook;
class EmployeeBook;
class Sandbox;

// The union's cash gifts: each member's marriage and birth gifts kept in the application
// book, the performance check, the amount by grade, saving (which checks what the form
// checks: the gift type, the spouse, the event and the member's own photos; one gift per
// certificate's day or birth certificate; and the member's eligibility and the deadline
// again), the head state and the check before sign-off. Seniority is counted in years
// of 365 days to two decimals, as the form shows it.
// Every route answers for the token's member only. Seeded from "cash-gift-applications.json":
// {"prePerformance": {"<empNo>": "是"}, "amounts": {"<cashType>": [[fromGrade, toGrade, cash]]},
//  "gifts": {"<empNo>": [{...}]}}; a date written "@N" is today plus N days.
void addCashGiftRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications,
                       std::shared_ptr<const EmployeeBook> employees, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
