#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class ApplicationBook;
class EmployeeBook;
class Sandbox;

// The union's cash gifts: each member's marriage and birth gifts kept in the application
// book, the performance check, the amount by grade, saving (which checks the member's
// eligibility and the deadline again), the head state and the check before sign-off.
// Every route answers for the token's member only. Seeded from "cash-gift-applications.json":
// {"prePerformance": {"<empNo>": "是"}, "amounts": {"<cashType>": [[fromGrade, toGrade, cash]]},
//  "gifts": {"<empNo>": [{...}]}}; a date written "@N" is today plus N days.
void addCashGiftRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications,
                       std::shared_ptr<const EmployeeBook> employees, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
