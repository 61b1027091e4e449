#pragma once
#include <string>

#include "platform/foundation/Record.h"

// A bank card the employee has on file.
struct BankCardInfo {
    long long empDebitCardInfoId = 0;
    std::string empNo, bankNo, cardNo, openAccountDate, idNumber, accountName, state, bankName;

    HV_RECORD(BankCardInfo, empDebitCardInfoId, empNo, bankNo, cardNo, openAccountDate, idNumber, accountName, state,
              bankName)
};
