/*
 * Turns an account's numbers into display text, with the insurance code choosing the number
 * format. The small helpers fix how a number is written, and of() and yearlyMoney() pick among
 * them by code. No state is kept, so the results depend on the arguments alone.
 */
#include "salary/insurance/InsuranceFigures.h"

#include <cstdio>

#include "core/Money.h"
#include "platform/foundation/CheckedNumber.h"
#include "salary/insurance/Insurance.h"

namespace {

// An absent value prints as "0.0", and 3250.46 becomes "3250.5".
std::string insOneDecimal(std::optional<double> v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", v.value_or(0));
    return text;
}

std::string insTwoDecimals(std::optional<double> v) { return Money::fromValue(v.value_or(0)).text(); }

// Converts through clampedInteger because casting a double outside the range of long long is
// undefined in C++.
std::string insWhole(std::optional<double> v) { return std::to_string(hv::clampedInteger<long long>(v.value_or(0))); }

// Keeps absent apart from zero: no value gives "", while 0 gives "0".
std::string insWholeOrEmpty(std::optional<double> v) { return v ? insWhole(v) : std::string(); }

}  // namespace

namespace InsuranceFigures {

Texts of(const std::string& code, const Insurance& s) {
    Texts t;
    if (code == "A") {
        t.base = insOneDecimal(s.basmon);
        t.personal = s.balance ? insOneDecimal(s.balance) : std::string();
        t.monthly = insOneDecimal(s.inddeal);
        t.company = insOneDecimal(s.codeal);
    } else if (code == "B") {
        t.base = insTwoDecimals(s.basmon);
        t.monthly = s.inddeal ? insTwoDecimals(s.inddeal) : std::string();
        t.company = insTwoDecimals(s.codeal);
    } else if (code == "C") {
        t.base = insWholeOrEmpty(s.basmon);
        t.personal = insWholeOrEmpty(s.balance);
        t.monthly = insWholeOrEmpty(s.inddeal);
        t.company = insWholeOrEmpty(s.codeal);
    } else if (code == "D") {
        t.base = insTwoDecimals(s.basmon);
        // Blank only when nothing is paid: a payment under 1 (0.50) is still shown.
        t.monthly = s.inddeal && *s.inddeal != 0 ? insTwoDecimals(s.inddeal) : std::string();
        t.company = insTwoDecimals(s.codeal);
    } else if (code == "F") {
        t.base = insWhole(s.basmon);
        t.personal = s.ceSort;
        t.personalCaption = "參保類型";
        t.monthly = insWhole(s.inddeal);
        t.company = insWhole(s.codeal);
    }
    // An unknown code falls through every branch and returns empty texts with no caption.
    return t;
}

std::string stateText(const Insurance& s) {
    std::string text = s.insState.empty() || s.insState == "0" ? "不在保" : "在保";
    if (s.ynAbnor == "Y") text += " 異常:" + (s.abnorPhen.empty() ? std::string("無") : s.abnorPhen) + ";";
    return text;
}

// Absent amounts are written as zero in the code's format, such as "0.0" for A.
std::optional<std::string> yearlyMoney(const InsPayHistory& year) {
    if (year.inssort == "A") return insOneDecimal(year.yearBalance);
    if (year.inssort == "B" || year.inssort == "D") return insTwoDecimals(year.yearBalance);
    if (year.inssort == "C" || year.inssort == "F") return insWhole(year.yearBalance);
    return std::nullopt;
}

// The branches add space per row. For tag 1001, 2 policies and 3 years give 470 + 1 + 90 + 132 =
// 693, policies alone give 470 + 45 + 90 = 605, and years alone give 470 - 44 + 132 = 558.
std::optional<double> viewHeight(int tag, std::size_t policies, std::size_t years) {
    double base;
    switch (tag) {
        case 1001: base = 470; break;
        case 1002: base = 430; break;
        case 1003: base = 400; break;
        default: return std::nullopt;
    }
    const double p = static_cast<double>(policies), h = static_cast<double>(years);
    if (policies > 0 && years > 0) return base + 1 + 45 * p + 44 * h;
    if (policies > 0) return base + 45 + 45 * p;
    if (years > 0) return base - 44 + 44 * h;
    return base;
}

}  // namespace InsuranceFigures
