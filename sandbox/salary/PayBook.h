#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/salary/PayMonth.h"

namespace hv::sandbox {

// Each employee's bonuses and bank cards as payroll keeps them, read once from the
// pay-list seed: {"employees": {"<empNo>": {"bonus": {"<month of the year>": amount},
// "bankCards": [...], "bankCardApplies": [...]}}}. A bonus belongs to its calendar month
// (none in a month the seed does not name), so that a payslip reads the same however long
// after its month it is read; the payslip reads a month's bonus here and the card its pay
// goes to. Read-only after loading, so the server's threads share it freely.
class PayBook {
public:
    struct MonthPay {
        std::string bonus;
    };

    // Cents of an amount of the book (a plain "1234.56" text).
    static long long cents(const std::string& amount);

    PayBook() = default;
    explicit PayBook(const std::filesystem::path& seedFile);

    // The employee's figures of the calendar month; none for an employee payroll does not
    // know.
    std::optional<MonthPay> month(const std::string& empNo, const PayMonth& month) const;
    // The employee's bank cards and the seeded applications to change them (empty arrays
    // for an employee payroll does not know).
    Json cards(const std::string& empNo) const;
    Json seededApplications(const std::string& empNo) const;
    // The employees payroll knows, in order.
    std::vector<std::string> employeeNumbers() const;
    // The card the pay goes to (state "1"); null when the employee has none.
    const Json* payCard(const std::string& empNo) const;

private:
    const Json* field(const std::string& empNo, const char* key) const;

    std::map<std::string, Json> employees_;
};

}  // namespace hv::sandbox
