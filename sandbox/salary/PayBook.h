#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// Each employee's bonuses and bank cards as payroll keeps them, read once from the
// pay-list seed: {"employees": {"<empNo>": {"bonus": [...], "bankCards": [...],
// "bankCardApplies": [...]}}}. The bonus history runs month by month up to last month;
// the payslip reads a month's bonus here and the card its pay goes to. Read-only after
// loading, so the server's threads share it freely.
class PayBook {
public:
    struct MonthPay {
        std::string bonus;
    };

    // Cents of an amount of the book (a plain "1234.56" text).
    static long long cents(const std::string& amount);

    PayBook() = default;
    explicit PayBook(const std::filesystem::path& seedFile);

    // The employee's figures of `month` (months counted from year 0), when his history
    // holds it; the history ends with the month `latest`.
    std::optional<MonthPay> month(const std::string& empNo, int month, int latest) const;
    // The employee's bank cards and the seeded applications to change them (empty arrays
    // for an employee payroll does not know).
    Json cards(const std::string& empNo) const;
    Json seededApplications(const std::string& empNo) const;
    // The card the pay goes to (state "1"); null when the employee has none.
    const Json* payCard(const std::string& empNo) const;

private:
    const Json* field(const std::string& empNo, const char* key) const;

    std::map<std::string, Json> employees_;
};

}  // namespace hv::sandbox
