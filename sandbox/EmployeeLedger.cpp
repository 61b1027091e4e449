/*
 * Keeps two sorts of bound: a cap on the records of a kind an employee has, and an allowance that
 * is used up and refills with time. Record counts come from the callback given to declare(), while
 * spending and last-day marks live in maps guarded by mutex_. kindOf() hands out a copy, so the
 * callback runs after mutex_ is let go. A refusal comes back as text, and an empty optional means
 * there is none.
 */
#include "sandbox/EmployeeLedger.h"

#include <algorithm>

namespace hv::sandbox {

void EmployeeLedger::declare(const std::string& kind, std::size_t most, std::string refusal, Count count, Loop loop) {
    std::lock_guard lock(mutex_);
    kinds_[kind] = Kind{most, std::move(refusal), std::move(count), std::move(loop)};
}

EmployeeLedger::Loop EmployeeLedger::loopOf(const std::string& kind) const {
    const auto declared = kindOf(kind);
    return declared ? declared->loop : Loop();
}

std::optional<EmployeeLedger::Kind> EmployeeLedger::kindOf(const std::string& kind) const {
    std::lock_guard lock(mutex_);
    auto it = kinds_.find(kind);
    return it == kinds_.end() ? std::nullopt : std::optional<Kind>(it->second);
}

std::optional<std::string> EmployeeLedger::refusalOfMore(const std::string& userNo, const std::string& kind,
                                                         std::size_t more) const {
    // Counted without the ledger's lock: the book takes its own.
    const auto declared = kindOf(kind);
    if (!declared || !declared->count) return std::nullopt;
    if (declared->count(userNo) + more <= declared->most) return std::nullopt;
    return declared->refusal;
}

std::optional<std::string> EmployeeLedger::addWithin(const std::string& userNo, const std::string& kind,
                                                     const std::function<void()>& add, std::size_t more) const {
    // Held over both the count and add(), so two saves that each find 9 of 10 cannot both go in.
    // The mutex is not recursive: add must not call addWithin again.
    std::lock_guard lock(adding_);
    if (auto refused = refusalOfMore(userNo, kind, more)) return refused;
    add();
    return std::nullopt;
}

std::optional<std::string> EmployeeLedger::refusalPast(const std::string& kind, std::size_t kept,
                                                      std::size_t more) const {
    const auto declared = kindOf(kind);
    if (!declared || kept + more <= declared->most) return std::nullopt;
    return declared->refusal;
}

std::size_t EmployeeLedger::count(const std::string& userNo, const std::string& kind) const {
    const auto declared = kindOf(kind);
    return declared && declared->count ? declared->count(userNo) : 0;
}

std::optional<std::size_t> EmployeeLedger::most(const std::string& kind) const {
    const auto declared = kindOf(kind);
    return declared ? std::optional<std::size_t>(declared->most) : std::nullopt;
}

std::vector<std::string> EmployeeLedger::kinds() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, kind] : kinds_) names.push_back(name);
    return names;
}

void EmployeeLedger::declareSpending(const std::string& what, double most, std::time_t window, std::string refusal) {
    std::lock_guard lock(mutex_);
    // At least one second, because leftAt divides by the window.
    allowances_[what] = Allowance{most, std::max<std::time_t>(window, 1), std::move(refusal)};
}

double EmployeeLedger::leftAt(const Allowance& allowance, const Spent& spent, std::time_t now) {
    // With most 60, a window of 3600 and 30 spent, 600 seconds earn back 10 and leave 20. A time
    // before the last spend earns nothing.
    const double earned = allowance.most * static_cast<double>(std::max<std::time_t>(now - spent.at, 0)) /
                          static_cast<double>(allowance.window);
    return std::max(spent.amount - earned, 0.0);
}

std::optional<std::string> EmployeeLedger::spend(const std::string& userNo, const std::string& what, double amount,
                                                 std::time_t now) {
    std::lock_guard lock(mutex_);
    auto allowance = allowances_.find(what);
    if (allowance == allowances_.end() || amount <= 0) return std::nullopt;
    if (userNo.empty()) return allowance->second.refusal;
    Spent& spent = spent_[userNo][what];
    const double left = leftAt(allowance->second, spent, now);
    if (left + amount > allowance->second.most) return allowance->second.refusal;
    // The remainder is stored with the new time because earning is measured from it; keeping the
    // old time would credit the same seconds twice.
    spent = Spent{left + amount, now};
    return std::nullopt;
}

void EmployeeLedger::settle(const std::string& userNo, const std::string& what, double amount, std::time_t now) {
    std::lock_guard lock(mutex_);
    auto allowance = allowances_.find(what);
    if (allowance == allowances_.end() || amount <= 0 || userNo.empty()) return;
    Spent& spent = spent_[userNo][what];
    // No bound is checked, so the amount can pass most: with most 60 and 50 left, settling 30
    // stores 80, and a spend of 10 is refused until 30 is earned back.
    spent = Spent{leftAt(allowance->second, spent, now) + amount, now};
}

double EmployeeLedger::spent(const std::string& userNo, const std::string& what, std::time_t now) const {
    std::lock_guard lock(mutex_);
    auto allowance = allowances_.find(what);
    auto employee = spent_.find(userNo);
    if (allowance == allowances_.end() || employee == spent_.end()) return 0;
    auto spent = employee->second.find(what);
    return spent == employee->second.end() ? 0 : leftAt(allowance->second, spent->second, now);
}

bool EmployeeLedger::firstOfDay(const std::string& userNo, const std::string& what, const std::string& day) {
    if (userNo.empty()) return false;
    std::lock_guard lock(mutex_);
    std::string& last = lastDays_[userNo][what];
    // Only the last day is kept and only equality is tested, so any other day counts as new, an
    // earlier one too.
    if (last == day) return false;
    last = day;
    return true;
}

}  // namespace hv::sandbox
