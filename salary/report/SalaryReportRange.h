#pragma once
#include <optional>
#include <string>
#include <vector>

#include "salary/report/YearAndMonthModel.h"

// The months a salary report may cover: from January 2016 to the month before the
// current one. Months are written "yyyyMM".
namespace SalaryReportRange {

constexpr int kFirstYear = 2016;

struct YearMonth {
    int year = 0, month = 0;
    bool operator==(const YearMonth&) const = default;
    auto operator<=>(const YearMonth&) const = default;
};

// "yyyyMM" of the month.
std::string text(YearMonth ym);
// A six-digit "yyyyMM" with a month 1 to 12; nothing otherwise.
std::optional<YearMonth> parse(const std::string& text);
// The month before `today`'s month: the last one that may be chosen.
YearMonth lastAllowed(YearMonth today);

struct Range {
    std::string start, end;
};
// The range the search screen starts with: three months back to the previous month,
// never starting before January 2016.
Range defaultRange(YearMonth today);

// The picker's years for the start field.
std::vector<YearAndMonthModel> startYears(YearMonth today);
// The picker's years for the end field, from the start month on; none when the start
// text does not read.
std::vector<YearAndMonthModel> endYears(const std::string& startText, YearMonth today);

bool startCheck(const std::string& startText, YearMonth today);
bool endCheck(const std::string& endText, const std::string& startText, YearMonth today);
// Both fields hold six characters and pass their checks.
bool searchable(const std::string& startText, const std::string& endText, YearMonth today);

}  // namespace SalaryReportRange
