#pragma once
#include <optional>
#include <string>
#include <vector>

struct EmpHoliday;

// The leave balances the form shows while editing and checks a request against: for
// each class with a balance, its caption, the days left as shown, and the message that
// refuses a request past them.
class LeaveBalances {
public:
    struct Line {
        std::string leaveClass, caption, shown;
    };

    // None known yet: nothing is shown and every balance counts as no days.
    LeaveBalances();
    explicit LeaveBalances(const EmpHoliday& holiday);

    // Annual, sick, personal, last year's annual, shift swap, pregnancy check.
    const std::vector<Line>& lines() const { return lines_; }
    // Annual leave takes last year's days first while some are left.
    bool hasLastYearAnnual() const { return lastYearAnnual_ > 0; }
    // Why `days` of `leaveClass` cannot be asked for; nothing when its balance covers
    // them or the class keeps none.
    std::optional<std::string> refusal(const std::string& leaveClass, double days) const;

private:
    std::vector<Line> lines_;
    double lastYearAnnual_ = 0;
};
