#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One month's payslip of the logged-in employee, as the server keeps it. Every field
// is text; an absent key stays absent (nullopt), which the sheet tells apart from an
// empty text. Amounts carry no unit: the sheet adds it.
struct EmpSalaryDetails {
    using Text = std::optional<std::string>;
    Text salaryInfoId, empNo, empNam, year, month, countDay, bank, acctno, medicalInsurance, pafAcct, retiredtAcct,
        baseSal, businessAll, examPostAll, overtimeFir, overtimeSen, overtimeThr, overtimePayFir, overtimePaySen,
        overtimePayThr, skillsAll, specialPostAll, abilityAdd, lifeAssistant, supperAssistant, addItemsFir,
        addItemsSen, addItemsThr, foodPay, housingFund, pensionIns, unemployedIns, medicalIns, seriousIllIns,
        sickLavDay, lavDay, unworkDay, lateworkMin, sickLavDeduct, lavDeduct, unworkDeduct, lateworkDeduct,
        swingCardExceptCount, swingCardExceptDeduct, lotteryPrize, otherReduceItems, otherReduceItems2,
        instructorHourPay, scottare, medicalCliam, medicalDay, medicalDeduct, highTemperatureAll, activityMoney,
        dormtoryPay, shouldPaySalay, realPaySalary, yearPrizeShouldPay, yearPrizeRealPay, yearPrizeTax,
        yearPrizeReduceItems, yearPrizeAddItems, goodsDeduct, bonus1, bonus2, socialSecurityDeduct, signStatus,
        inquireState, stateDetail;

    HV_RECORD(EmpSalaryDetails, salaryInfoId, empNo, empNam, year, month, countDay, bank, acctno, medicalInsurance,
              pafAcct, retiredtAcct, baseSal, businessAll, examPostAll, overtimeFir, overtimeSen, overtimeThr,
              overtimePayFir, overtimePaySen, overtimePayThr, skillsAll, specialPostAll, abilityAdd, lifeAssistant,
              supperAssistant, addItemsFir, addItemsSen, addItemsThr, foodPay, housingFund, pensionIns,
              unemployedIns, medicalIns, seriousIllIns, sickLavDay, lavDay, unworkDay, lateworkMin, sickLavDeduct,
              lavDeduct, unworkDeduct, lateworkDeduct, swingCardExceptCount, swingCardExceptDeduct, lotteryPrize,
              otherReduceItems, otherReduceItems2, instructorHourPay, scottare, medicalCliam, medicalDay,
              medicalDeduct, highTemperatureAll, activityMoney, dormtoryPay, shouldPaySalay, realPaySalary,
              yearPrizeShouldPay, yearPrizeRealPay, yearPrizeTax, yearPrizeReduceItems, yearPrizeAddItems,
              goodsDeduct, bonus1, bonus2, socialSecurityDeduct, signStatus, inquireState, stateDetail)

    // The integer value of `salaryInfoId`; 0 when it is absent or does not read.
    long long salaryId() const;
};
