#pragma once
#include <memory>

namespace hv::sandbox {

class PayBook;
class Payroll;
class Sandbox;

// The employee's payslips and what stands behind them: the payslips payroll holds (the
// calendar months the seed names and those issued after it unsigned until
// signed), the records behind every payslip
// item (from his attendance book and itemised pay items, for a month he has a payslip
// of), the pay-anomaly reports with HR's answers and the e-salary agreement. Everything
// is answered for the employee of the token, whatever employee number a request
// carries; the card the pay goes to is the pay book's. Signatures and reports live in
// memory.
void addSalaryRoutes(Sandbox& sandbox, std::shared_ptr<const Payroll> payroll, std::shared_ptr<const PayBook> pay);

}  // namespace hv::sandbox
