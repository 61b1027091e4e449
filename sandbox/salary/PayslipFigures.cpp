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

struct HourlyItem {
    const char* list;
    const char* kind;
    const char* hoursField;
    const char* moneyField;
    double factor;
};
constexpr HourlyItem kHourlyItems[] = {
    {"overWorks", "1", "overtimeFir", "overtimePayFir", 1.5},
    {"overWorks", "2", "overtimeSen", "overtimePaySen", 2},
    {"overWorks", "3", "overtimeThr", "overtimePayThr", 3},
    {"leaves", "Y", "lavDay", "lavDeduct", 1},
    {"leaves", "X", "sickLavDay", "sickLavDeduct", 0.4},
};

struct Insurance {
    const char* field;
    const char* code;
    const char* name;
    const char* share;
};
constexpr Insurance kInsurances[] = {
    {"pensionIns", "D101", "養老保險", "個人繳交 8%"},
    {"medicalIns", "D102", "醫療保險", "個人繳交 2%"},
    {"unemployedIns", "D103", "失業保險", "個人繳交 0.25%"},
    {"seriousIllIns", "D104", "大病保險", "定額"},
};

}  // namespace

void PayslipFigures::apply(Json& payslip, const Json& details, const Json& dormitory) {
    const double payDays = jsonDouble(payslip, "countDay", 21.75);
    const double hourlyCents = payDays > 0 ? double(PayBook::cents(jsonText(payslip, "baseSal"))) / payDays / 8 : 0;
    auto money = [&](long long hoursHundredths, double factor) {
        return yuanFromCents(std::llround(double(hoursHundredths) / 100 * hourlyCents * factor));
    };

    for (const auto& item : kHourlyItems) {
        const long long hours = sumOf(rowsOfKind(details, item.list, item.kind), "hours");
        payslip[item.hoursField] = quantityText(hours);
        payslip[item.moneyField] = money(hours, item.factor);
    }
    // The medical period is counted in days of eight hours.
    const long long medicalHours = sumOf(rowsOfKind(details, "leaves", "O"), "hours");
    payslip["medicalDay"] = quantityText(medicalHours / 8);
    payslip["medicalDeduct"] = money(medicalHours, 0.25);

    const long long absence = sumOf(listIn(details, "noWorks"), "sumQq");
    payslip["unworkDay"] = quantityText(absence);
    payslip["unworkDeduct"] = money(absence, 1);

    const Json* lateness = listIn(details, "delayAndLeave");
    payslip["lateworkMin"] = quantityText(sumOf(lateness, "timeDelay") + sumOf(lateness, "timeLeave"));
    payslip["lateworkDeduct"] = yuanFromCents(kLatenessFine * (lateness ? static_cast<long long>(lateness->size()) : 0));

    const long long exceptions = sumOf(listIn(details, "cardException"), "exceptionCount");
    payslip["swingCardExceptCount"] = quantityText(exceptions);
    payslip["swingCardExceptDeduct"] = yuanFromCents(kCardExceptionFine * exceptions / 100);

    long long meals = 0;
    if (const Json* days = listIn(details, "mealCard"))
        for (const Json& day : *days) meals += sumOf(listIn(day, "child"), "xfusemoney");
    payslip["foodPay"] = yuanFromCents(meals);

    long long room = 0;
    for (const char* price : {"waterPrice", "electriPrice", "managePrice", "stayPrice"})
        room += hundredthsOf(dormitory, price);
    payslip["dormtoryPay"] = yuanFromCents(room);

    for (const auto& item : kItemisedFields)
        payslip[item.field] = yuanFromCents(sumOf(rowsOfKind(details, "wagesPluses", item.category), "plusAmount"));

    long long insurance = 0;
    for (const auto& part : kInsurances) insurance += PayBook::cents(jsonText(payslip, part.field));
    payslip["socialSecurityDeduct"] = yuanFromCents(insurance);
}

Json PayslipFigures::insuranceItems(const Json& payslip) {
    Json rows = Json::array();
    for (const auto& part : kInsurances)
        rows.push_back({{"categoryNo", part.code},
                        {"categoryName", part.name},
                        {"plusAmount", double(PayBook::cents(jsonText(payslip, part.field))) / 100},
                        {"plusItem", part.share},
                        {"mainCategoryNo", kInsuranceCategory},
                        {"mainCategoryName", "社保"}});
    return rows;
}

}  // namespace hv::sandbox
