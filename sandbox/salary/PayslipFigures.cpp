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

double numberIn(const Json& value) {
    double number = 0;
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) record_detail::parseDouble(value.get_ref<const std::string&>(), number);
    return number;
}

// A quantity in hundredths, so that sums of hours are exact.
long long hundredths(const Json& value) { return std::llround(numberIn(value) * 100); }

std::string quantityText(long long hundredths) { return record_detail::numberText(double(hundredths) / 100); }

const Json* listIn(const Json& parent, const char* key) {
    const Json* list = parent.is_object() ? jsonFind(parent, key) : nullptr;
    return list && list->is_array() ? list : nullptr;
}

// The sum of `key` over the rows of a list, in hundredths.
long long sumOf(const Json* rows, const char* key) {
    long long sum = 0;
    if (rows)
        for (const Json& row : *rows)
            if (const Json* value = jsonFind(row, key)) sum += hundredths(*value);
    return sum;
}

// Cents of the money amounts (numbers or texts) under `key`.
long long centsOf(const Json* rows, const char* key) {
    long long sum = 0;
    if (rows)
        for (const Json& row : *rows)
            if (const Json* value = jsonFind(row, key))
                sum += value->is_string() ? PayBook::cents(value->get<std::string>()) : std::llround(numberIn(*value) * 100);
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
    const double payDays = numberIn(payslip.value("countDay", Json("21.75")));
    const double hourlyCents = payDays > 0 ? double(PayBook::cents(jsonText(payslip, "baseSal"))) / payDays / 8 : 0;
    auto money = [&](long long hoursHundredths, double factor) {
        return yuanFromCents(std::llround(double(hoursHundredths) / 100 * hourlyCents * factor));
    };

    for (const auto& item : kHourlyItems) {
        const Json* kinds = details.is_object() ? jsonFind(details, item.list) : nullptr;
        const long long hours = kinds ? sumOf(listIn(*kinds, item.kind), "hours") : 0;
        payslip[item.hoursField] = quantityText(hours);
        payslip[item.moneyField] = money(hours, item.factor);
    }
    // The medical period is counted in days of eight hours.
    const Json* leaves = details.is_object() ? jsonFind(details, "leaves") : nullptr;
    const long long medicalHours = leaves ? sumOf(listIn(*leaves, "O"), "hours") : 0;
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
        for (const Json& day : *days) meals += centsOf(listIn(day, "child"), "xfusemoney");
    payslip["foodPay"] = yuanFromCents(meals);

    long long room = 0;
    if (dormitory.is_object())
        for (const char* price : {"waterPrice", "electriPrice", "managePrice", "stayPrice"})
            if (const Json* value = jsonFind(dormitory, price)) room += std::llround(numberIn(*value) * 100);
    payslip["dormtoryPay"] = yuanFromCents(room);

    const Json* items = details.is_object() ? jsonFind(details, "wagesPluses") : nullptr;
    for (const auto& item : kItemisedFields)
        payslip[item.field] = yuanFromCents(items ? centsOf(listIn(*items, item.category), "plusAmount") : 0);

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
