#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/leave/LeaveBalances.h"

class FieldChoices;
struct ScheduledWorkClass;
namespace hv {
struct HttpError;
class ViewController;
}  // namespace hv

// What the leave form asks the server while it is filled: the applicant's contact data,
// the leave types and classes, the balances, the rows of the extra choice, a picked
// day's shift and a full-day leave's working days. It sends for the form (held weakly:
// nothing answers once the form is gone) and answers through what the form states.
class LeaveLookUps {
public:
    struct Answers {
        std::function<void(const std::string& mobilePhone, const std::string& weChatNo)> contact;
        // No balances when the server has none for the person.
        std::function<void(const std::optional<LeaveBalances>&)> balances;
        std::function<void(const ScheduledWorkClass& shift, bool start)> shift;
        // "暫無信息" when the server does not know them or the look-up failed.
        std::function<void(const std::string& shownDays)> workDays;
        std::function<void(const hv::HttpError&)> failed;
    };

    LeaveLookUps(hv::ViewController& form, Answers answers);

    // What every filling of the form needs.
    void start();
    void shift(const std::string& serverDay, bool start);
    void workDays(const std::string& firstDay, const std::string& lastDay);

    const std::shared_ptr<FieldChoices>& types() const { return types_; }
    const std::shared_ptr<FieldChoices>& classes() const { return classes_; }
    // The rows of the extra choice a full-day class asks for.
    std::vector<std::string> extraOptions(const std::string& leaveClass) const;

private:
    void askCodes(const char* path, bool types);

    hv::ViewController& form_;
    Answers answers_;
    std::shared_ptr<FieldChoices> types_, classes_, funerals_, miscarriages_, birthControls_;
};
