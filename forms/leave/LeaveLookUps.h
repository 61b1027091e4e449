#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/leave/LeaveBalances.h"

class ApplicationFormFrame;
class FieldChoices;
struct ScheduledWorkClass;

// What the leave form asks the server while it is filled: the applicant's contact data,
// the leave types and classes, the rows of the extra choice, the balances of a year, a
// picked day's shift and a full-day leave's working days. It sends for the form (held weakly:
// nothing answers once the form is gone); the contact data goes to the form's header and
// failures to the form's handler, the rest to the listener.
class LeaveLookUps {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        // The balances of `year`; none when the server has none for the person.
        virtual void balancesArrived(int year, const std::optional<LeaveBalances>& balances) = 0;
        virtual void shiftArrived(const ScheduledWorkClass& shift, bool start) = 0;
        // "暫無信息" when the server does not know them or the look-up failed.
        virtual void workDaysArrived(const std::string& shownDays) = 0;
    };

    LeaveLookUps(ApplicationFormFrame& form, Listener& listener);

    // What every filling of the form needs.
    void start();
    // The balances of a calendar year: a leave draws on those of the year it starts in.
    void balances(int year);
    void shift(const std::string& serverDay, bool start);
    void workDays(const std::string& firstDay, const std::string& lastDay);

    const std::shared_ptr<FieldChoices>& types() const { return types_; }
    const std::shared_ptr<FieldChoices>& classes() const { return classes_; }
    // The rows of the extra choice a full-day class asks for.
    std::vector<std::string> extraOptions(const std::string& leaveClass) const;

private:
    void askCodes(const char* path, bool types);

    ApplicationFormFrame& form_;
    Listener& listener_;
    std::shared_ptr<FieldChoices> types_, classes_, funerals_, miscarriages_, birthControls_;
};
