/*
 * Loads the payroll seed into a map by employee number and answers lookups from it. The array
 * lookups share one private helper that turns an unknown employee, a missing key or a wrongly
 * typed value into null, which the callers turn into an empty array or pass on. Bonus amounts go
 * through whole cents and back to text, so they come out in one format.
 */
#include "sandbox/salary/PayBook.h"

#include "platform/core/Log.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/mall/OrderFigures.h"

namespace hv::sandbox {

long long PayBook::cents(const std::string& amount) {
    long long whole = 0, fraction = 0;
    int digits = 0;
    bool point = false;
    const bool negative = !amount.empty() && amount[0] == '-';
    // Characters other than digits and the point are skipped, and decimals past the second are
    // cut, not rounded: "1,234.567" gives 123456.
    for (char c : amount) {
        if (c == '.') point = true;
        else if (c >= '0' && c <= '9') {
            if (!point) whole = whole * 10 + (c - '0');
            else if (digits < 2) {
                fraction = fraction * 10 + (c - '0');
                ++digits;
            }
        }
    }
    while (digits++ < 2) fraction *= 10;
    const long long cents = whole * 100 + fraction;
    return negative ? -cents : cents;
}

PayBook::PayBook(const std::filesystem::path& seedFile) {
    auto seed = readJsonFile(seedFile);
    const Json* employees = seed ? jsonFind(*seed, "employees") : nullptr;
    if (!employees || !employees->is_object()) {
        HV_LOG("Sandbox: no pay book at " + seedFile.string());
        // The book stays empty, so each lookup then answers as for an unknown employee.
        return;
    }
    for (const auto& [empNo, pay] : employees->items())
        if (pay.is_object()) employees_[empNo] = pay;
}

const Json* PayBook::field(const std::string& empNo, const char* key) const {
    auto found = employees_.find(empNo);
    if (found == employees_.end()) return nullptr;
    const Json* value = jsonFind(found->second, key);
    return value && value->is_array() ? value : nullptr;
}

std::optional<PayBook::MonthPay> PayBook::month(const std::string& empNo, const PayMonth& month) const {
    auto found = employees_.find(empNo);
    if (found == employees_.end()) return std::nullopt;
    const Json* bonuses = jsonFind(found->second, "bonus");
    // The key has no leading zero, "3" rather than "03", and the year plays no part.
    const Json* bonus = bonuses && bonuses->is_object() ? jsonFind(*bonuses, std::to_string(month.month())) : nullptr;
    // Money as every amount of the payslip is sent: a month without bonus has 0.00 of it.
    return MonthPay{yuanFromCents(bonus ? cents(jsonAsText(*bonus)) : 0)};
}

Json PayBook::cards(const std::string& empNo) const {
    const Json* list = field(empNo, "bankCards");
    return list ? *list : Json::array();
}

Json PayBook::seededApplications(const std::string& empNo) const {
    const Json* list = field(empNo, "bankCardApplies");
    return list ? *list : Json::array();
}

std::vector<std::string> PayBook::employeeNumbers() const {
    std::vector<std::string> numbers;
    // Map order is text order, "10" before "9"; PayListService hands out its seeded application
    // ids in this order.
    for (const auto& [empNo, pay] : employees_) numbers.push_back(empNo);
    return numbers;
}

// The first match in seed order wins; the pointer leads into this book and must not outlive it.
const Json* PayBook::payCard(const std::string& empNo) const {
    if (const Json* list = field(empNo, "bankCards"))
        for (const Json& card : *list)
            if (jsonText(card, "state") == "1") return &card;
    return nullptr;
}

}  // namespace hv::sandbox
