#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class EmployeeBook;
class PayBook;
class Payroll;
class Sandbox;

// The salary report over the employee's payslips (each month's net pay and bonus as his
// payslip shows them) and the bank-card change applications (seeded per employee in the
// pay book, changed in memory). The allowance and cash-gift lists come from
// "allowances.json" and "cash-gifts.json" beside the seed file, rows answered to the
// employee whose "empNo" they carry. An application keeps the columns the form fills in,
// checked, and the ones the sandbox stamps (from HR's record of the employee among them).
void addPayListRoutes(Sandbox& sandbox, std::shared_ptr<const Payroll> payroll, std::shared_ptr<const PayBook> pay,
                      std::shared_ptr<const EmployeeBook> employees, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
