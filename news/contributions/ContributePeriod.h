#pragma once
#include <optional>
#include <string>

// A period of the division ranking: a month ("2026年3月"; the picker's "2026年 3月"
// reads too) or a year ("2026年"). The ranking reaches back to January of the year two
// years before the current one and forward to the current month or year.
struct ContributePeriod {
    int year = 0;
    int month = 0;  // 0 for a year

    bool isYear() const { return month == 0; }

    // What a period label holds; nothing when it names no period.
    static std::optional<ContributePeriod> parse(const std::string& text);
    // The current month, from the device's calendar.
    static ContributePeriod currentMonth();

    std::string label() const;    // "%li年%li月" or "%li年"
    std::string keyword() const;  // "yyyy-MM" or "yyyy"
    std::string path() const;     // the by-month or by-year request

    ContributePeriod previous() const;
    ContributePeriod next() const;
    // Whether an earlier or later period can still be asked for, seen from `now`.
    bool hasPrevious(const ContributePeriod& now) const;
    bool hasNext(const ContributePeriod& now) const;
    // A month after `now`'s month, or a year after its year.
    bool isFuture(const ContributePeriod& now) const;
};
