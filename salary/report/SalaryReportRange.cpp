/*
 * Works out which months a salary report may cover, with months exchanged as six-digit text such
 * as "201603". The last month allowed is the one before today's; the default range, the year lists
 * and the checks all end there. The caller passes today in, so nothing here reads the clock.
 */
#include "salary/report/SalaryReportRange.h"

#include <cstdio>

namespace SalaryReportRange {

namespace {
YearAndMonthModel reportYear(int year, int from, int to) {
    YearAndMonthModel model{std::to_string(year), {}};
    for (int m = from; m <= to; ++m) model.monthArray.push_back(m);
    return model;
}
}  // namespace

std::string text(YearMonth ym) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%i%02i", ym.year, ym.month);
    return buf;
}

std::optional<YearMonth> parse(const std::string& text) {
    if (text.size() != 6) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // Only six digits get this far, so stoi cannot throw; "201613" is turned down by the month
    // check.
    YearMonth ym{std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2))};
    if (ym.month < 1 || ym.month > 12) return std::nullopt;
    return ym;
}

YearMonth lastAllowed(YearMonth today) {
    return today.month == 1 ? YearMonth{today.year - 1, 12} : YearMonth{today.year, today.month - 1};
}

Range defaultRange(YearMonth today) {
    // Three months ending last month: February 2020 gives 201911 to 202001, May 2020 gives 202002
    // to 202004.
    YearMonth start = today.month <= 3 ? YearMonth{today.year - 1, today.month + 9}
                                       : YearMonth{today.year, today.month - 3};
    // The report has no months before January 2016.
    if (start < YearMonth{kFirstYear, 1}) start = {kFirstYear, 1};
    return {text(start), text(lastAllowed(today))};
}

std::vector<YearAndMonthModel> startYears(YearMonth today) {
    std::vector<YearAndMonthModel> years;
    for (int y = kFirstYear; y <= today.year; ++y) years.push_back(reportYear(y, 1, y == today.year ? today.month - 1 : 12));
    return years;
}

std::vector<YearAndMonthModel> endYears(const std::string& startText, YearMonth today) {
    auto start = parse(startText);
    if (!start) return {};
    std::vector<YearAndMonthModel> years;
    for (int y = start->year; y <= today.year; ++y) {
        // Months before the start are left out: with start 201911 in March 2020, 2019 lists 11 and
        // 12, and 2020 lists 1 and 2.
        int from = y == start->year ? start->month : 1;
        int to = y == today.year ? today.month - 1 : 12;
        years.push_back(reportYear(y, from, to));
    }
    return years;
}

bool startCheck(const std::string& startText, YearMonth today) {
    auto start = parse(startText);
    return start && *start >= YearMonth{kFirstYear, 1} && *start <= lastAllowed(today);
}

bool endCheck(const std::string& endText, const std::string& startText, YearMonth today) {
    auto end = parse(endText);
    auto start = parse(startText);
    // Both texts must parse before they are compared; an end equal to the start passes as a
    // one-month range.
    return end && start && *end >= *start && *end <= lastAllowed(today);
}

bool searchable(const std::string& startText, const std::string& endText, YearMonth today) {
    return startCheck(startText, today) && endCheck(endText, startText, today);
}

}  // namespace SalaryReportRange
