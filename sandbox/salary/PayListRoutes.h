#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class PayBook;
class Payroll;
class Sandbox;

// The salary report over the employee's payslips (each month's net pay and bonus as his
// payslip shows them) and the bank-card change applications (seeded per employee in the
// pay book, changed in memory). The allowance and cash-gift lists come from
// "allowances.json" and "cash-gifts.json" beside the seed file, rows answered to the
// employee whose "empNo" they carry.
void addPayListRoutes(Sandbox& sandbox, std::shared_ptr<const Payroll> payroll, std::shared_ptr<const PayBook> pay,
                      const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
