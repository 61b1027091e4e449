#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/records/BaseProperties.h"
#include "platform/foundation/Record.h"

// One year of payments into an insurance account.
struct InsPayHistory : BaseProperties {
    std::optional<double> basYear, yearBalance;
    std::string inssort;  // the insurance code; decides how the amount is written

    HV_RECORD_DERIVED(InsPayHistory, BaseProperties, basYear, yearBalance, inssort)
};

// One of the employee's insurance accounts. Numbers stay optional: several pages
// show an absent figure differently from a zero.
struct Insurance : BaseProperties {
    std::optional<double> insuId;
    std::string empNo, empName, joinsDat, insNo, inssort;
    std::optional<double> codeal, inddeal;
    std::string insState, loanDat, ynAbnor, abnorPhen, isMemo, memoDat;
    std::optional<double> monthNums, balance, basmon, insbaseMin, year;
    std::vector<InsPayHistory> payHistory;
    std::string ceSort;

    HV_RECORD_DERIVED(Insurance, BaseProperties, insuId, empNo, empName, joinsDat, insNo, inssort, codeal, inddeal,
                      insState, loanDat, ynAbnor, abnorPhen, isMemo, memoDat, monthNums, balance, basmon, insbaseMin,
                      year, payHistory, ceSort)

    // `joinsDat` as "yyyy年MM月dd日"; empty when it does not read.
    std::string joinsDatText() const;
};
