/*
 * Declares a plain purchase record that keeps even its amounts and dates as text.
 */
#pragma once
#include <string>

#include "platform/foundation/Record.h"

// One meal-card purchase.
struct EcardPosRecord {
    std::string xfposday, empno, xfusemoney, devName, date, money, isExempt;

    HV_RECORD(EcardPosRecord, xfposday, empno, xfusemoney, devName, date, money, isExempt)
};
