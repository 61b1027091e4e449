#pragma once
#include <string>

#include "forms/lists/ApplicationFormEntry.h"

struct CashGiftApplication;
struct Employee;

// The cash-gift form as its list opens it: a stored application (none: a new one), the
// member's HR record and the performance check the list already has.
class CashGiftFormEntry : public ApplicationFormEntry {
public:
    virtual void setOneCashgiftApply(const CashGiftApplication& record) = 0;
    virtual void setEmployee(const Employee& employee) = 0;
    virtual void setPrePerformance(const std::string& prePerformance) = 0;
};
