#include "sandbox/salary/PayslipFigures.h"

#include <cmath>

#include "platform/foundation/Record.h"
#include "sandbox/mall/OrderFigures.h"
#include "sandbox/salary/PayBook.h"

namespace hv::sandbox {

namespace {

// Fines per occurrence, in cents.
constexpr long long kLatenessFine = 1000;
constexpr long long kCardExceptionFine = 1000;

// A quantity or an amount (a number or its text) in hundredths, so that sums are exact.
long long hundredthsOf(const Json& row, const char* key) { return std::llround(jsonDouble(row, key) * 100); }

std::string quantityText(long long hundredths) { return record_detail::numberText(double(hundredths) / 100); }

const Json* listIn(const Json& parent, const char* key) {
    const Json* list = jsonFind(parent, key);
    return list && list->is_array() ? list : nullptr;
}

// The rows of one kind of a list kept by kind ({"1": [...], "2": [...]}).
const Json* rowsOfKind(const Json& details, const char* list, const char* kind) {
    const Json* kinds = jsonFind(details, list);
    return kinds ? listIn(*kinds, kind) : nullptr;
}

// The sum of `key` over the rows of a list, in hundredths (cents of money).
long long sumOf(const Json* rows, const char* key) {
    long long sum = 0;
    if (rows)
        for (const Json& row : *rows) sum += hundredthsOf(row, key);
    return sum;
}

struct PayItemSum {
    const char* category;
    const char* field;
};
// The itemised pay items and the payslip field each sums to (the bonus and social
// security are itemised from the payslip instead).
constexpr PayItemSum kItemisedFields[] = {
    {"K2", "skillsAll"},        {"K1", "supperAssistant"},   {"G1", "instructorHourPay"},
    {"A1", "addItemsFir"},      {"A2", "addItemsSen"},       {"C1", "otherReduceItems"},
    {"C2", "otherReduceItems2"}, {"M1", "goodsDeduct"},      {"F1", "yearPrizeAddItems"},
    {"F2", "yearPrizeReduceItems"}, {"L1", "medicalCliam"},  {"H1", "activityMoney"},
    {"I1", "lotteryPrize"},
};

// Hourly items: the hours (hundredths) of a list by kind, and their money at a factor
// (in hundredths) of the hourly wage.
struct HourlyItem {
    const char* list;
    const char* kind;
    const char* hoursKey;
    const char* hoursField;
    const char* moneyField;
    long long factor;
};
constexpr HourlyItem kHourlyItems[] = {
    {"overWorks", "1", "wkTimeNum2", "overtimeFir", "overtimePayFir", 150},
    {"overWorks", "2", "wkTimeNum2", "overtimeSen", "overtimePaySen", 200},
    {"overWorks", "3", "wkTimeNum2", "overtimeThr", "overtimePayThr", 300},
    {"leaves", "Y", "lavHour", "lavDay", "lavDeduct", 100},
    {"leaves", "X", "lavHour", "sickLavDay", "sickLavDeduct", 40},
};

// The hourly wage the payslip prints: the overtime base over 21.75 days of 8 hours.
constexpr const char* kOvertimeBase[] = {"baseSal", "examPostAll", "businessAll"};
constexpr long long kHoursPerMonthHundredths = 2175 * 8;

// The earnings the sheet lists above gross, the deductions it takes from them, and the
// withholdings it lists between gross and net.
constexpr const char* kEarnings[] = {
    "baseSal",   "examPostAll",    "businessAll",    "abilityAdd",     "specialPostAll",
    "skillsAll", "supperAssistant", "highTemperatureAll", "instructorHourPay", "overtimePayFir",
    "overtimePayThr", "overtimePaySen", "addItemsFir", "addItemsSen",   "bonus1",
};
constexpr const char* kDeductions[] = {"unworkDeduct",   "lavDeduct",      "sickLavDeduct",
                                       "medicalDeduct",  "lateworkDeduct", "swingCardExceptDeduct"};
constexpr const char* kWithholdings[] = {"activityMoney", "otherReduceItems", "otherReduceItems2",
                                         "socialSecurityDeduct", "housingFund", "scottare",
                                         "goodsDeduct", "dormtoryPay", "foodPay"};

struct Insurance {
    const char* field;
    const char* code;
    const char* name;
    const char* share;
    long long tenThousandths;  // of the insurance base; 0 for a fixed amount
};
constexpr Insurance kInsurances[] = {
    {"pensionIns", "D101", "養老保險", "個人繳交 8%", 800},
    {"medicalIns", "D102", "醫療保險", "個人繳交 2%", 200},
    {"unemployedIns", "D103", "失業保險", "個人繳交 0.25%", 25},
    {"seriousIllIns", "D104", "大病保險", "定額", 0},
};

long long centsOf(const Json& payslip, const char* field) { return PayBook::cents(jsonText(payslip, field)); }

}  // namespace

long long PayslipFigures::hourlyCents(const Json& payslip, long long hours, long long factor) {
    long long base = 0;
    for (const char* part : kOvertimeBase) base += centsOf(payslip, part);
    const long long scale = kHoursPerMonthHundredths * 100;
    const long long product = hours * base * factor;
    return (product + (product < 0 ? -scale : scale) / 2) / scale;
}

void PayslipFigures::apply(Json& payslip, const Json& records) {
    auto money = [&](long long hours, long long factor) { return yuanFromCents(hourlyCents(payslip, hours, factor)); };

    for (const auto& item : kHourlyItems) {
        const long long hours = sumOf(rowsOfKind(records, item.list, item.kind), item.hoursKey);
        payslip[item.hoursField] = quantityText(hours);
        payslip[item.moneyField] = money(hours, item.factor);
    }
    // The medical period is counted in days of eight hours.
    const long long medicalHours = sumOf(rowsOfKind(records, "leaves", "O"), "lavHour");
    payslip["medicalDay"] = quantityText(medicalHours / 8);
    payslip["medicalDeduct"] = money(medicalHours, 25);

    const long long absence = sumOf(listIn(records, "noWorks"), "sumQq");
    payslip["unworkDay"] = quantityText(absence);
    payslip["unworkDeduct"] = money(absence, 100);

    // Minutes late of a late arrival, minutes early of an early leave, as the list totals them.
    long long minutes = 0, lateDays = 0;
    if (const Json* lateness = listIn(records, "delayAndLeave"))
        for (const Json& day : *lateness) {
            const std::string remk = jsonText(day, "remk");
            if (remk.find('T') != std::string::npos) minutes += hundredthsOf(day, "timeDelay");
            if (remk.find('S') != std::string::npos) minutes += hundredthsOf(day, "timeLeave");
            ++lateDays;
        }
    payslip["lateworkMin"] = quantityText(minutes);
    payslip["lateworkDeduct"] = yuanFromCents(kLatenessFine * lateDays);

    const long long exceptions = sumOf(listIn(records, "cardException"), "exceptionCount");
    payslip["swingCardExceptCount"] = quantityText(exceptions);
    payslip["swingCardExceptDeduct"] = yuanFromCents(kCardExceptionFine * exceptions / 100);

    // The meal fees are what the card was charged: waived purchases cost nothing.
    long long meals = 0;
    if (const Json* days = listIn(records, "mealCard"))
        for (const Json& day : *days)
            if (const Json* bought = listIn(day, "child"))
                for (const Json& purchase : *bought)
                    if (jsonText(purchase, "isExempt") != "Y") meals += hundredthsOf(purchase, "xfusemoney");
    payslip["foodPay"] = yuanFromCents(meals);

    long long room = 0;
    if (const Json* charges = listIn(records, "dormitory"))
        for (const Json& month : *charges)
            for (const char* price : {"waterPrice", "electriPrice", "managePrice", "stayPrice"})
                room += hundredthsOf(month, price);
    payslip["dormtoryPay"] = yuanFromCents(room);

    for (const auto& item : kItemisedFields)
        payslip[item.field] = yuanFromCents(sumOf(rowsOfKind(records, "wagesPluses", item.category), "plusAmount"));

    long long insurance = 0;
    const long long insuranceBase = centsOf(payslip, "insuranceBase");
    for (const auto& part : kInsurances) {
        if (part.tenThousandths > 0 && insuranceBase > 0)
            payslip[part.field] = yuanFromCents((insuranceBase * part.tenThousandths + 5000) / 10000);
        insurance += centsOf(payslip, part.field);
    }
    payslip["socialSecurityDeduct"] = yuanFromCents(insurance);

    long long gross = 0, net = 0;
    for (const char* field : kEarnings) gross += centsOf(payslip, field);
    for (const char* field : kDeductions) gross -= centsOf(payslip, field);
    net = gross + centsOf(payslip, "medicalCliam");
    for (const char* field : kWithholdings) net -= centsOf(payslip, field);
    payslip["shouldPaySalay"] = yuanFromCents(gross);
    payslip["realPaySalary"] = yuanFromCents(net);

    payslip["yearPrizeRealPay"] = yuanFromCents(centsOf(payslip, "yearPrizeShouldPay") +
                                                centsOf(payslip, "yearPrizeAddItems") -
                                                centsOf(payslip, "yearPrizeReduceItems") - centsOf(payslip, "yearPrizeTax"));
}

Json PayslipFigures::insuranceItems(const Json& payslip) {
    Json rows = Json::array();
    for (const auto& part : kInsurances)
        rows.push_back({{"categoryNo", part.code},
                        {"categoryName", part.name},
                        {"plusAmount", double(centsOf(payslip, part.field)) / 100},
                        {"plusItem", part.share},
                        {"mainCategoryNo", kInsuranceCategory},
                        {"mainCategoryName", "社保"}});
    return rows;
}

}  // namespace hv::sandbox
