#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class PayBook;
class Sandbox;

// The employee's payslips and what stands behind them: a year of payslips up to last
// month (the latest and one older month unsigned until signed), the records behind
// every payslip item, the pay-anomaly reports with HR's answers, the e-salary
// agreement and the code tables. Everything is answered for the employee of the
// token, whatever employee number a request carries. Made from the seed
// "salary-seed.json" (outside the served folders: the pay structure, each employee's
// own figures, insurance numbers and the records behind his items, from which the
// payslip's hours, counts and item sums are worked out) and the pay book (each month's net pay and bonus,
// the card the pay goes to); signatures and reports live in memory.
void addSalaryRoutes(Sandbox& sandbox, std::shared_ptr<const PayBook> pay, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
