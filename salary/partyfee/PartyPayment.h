#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One party-fee payment.
struct PartyPayment {
    std::optional<long long> partyPaymentId;
    std::string empNo;
    std::optional<double> money, payYear, paySeason;
    std::string duesDate;    // the date up to which the fees are paid
    std::string createDate;  // when the payment was recorded

    HV_RECORD(PartyPayment, partyPaymentId, empNo, money, payYear, paySeason, duesDate, createDate)
};
