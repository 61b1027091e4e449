/*
 * Turns a month or a year of the ranking into its label, request keyword and path, and reads one
 * back from a label. A `month` of 0 marks a year and selects the yearly form throughout. previous
 * and next step without checking any limit, so a caller has to ask hasPrevious or hasNext first.
 */
#include "news/contributions/ContributePeriod.h"

#include <charconv>

#include "core/CampusCalendar.h"
#include "platform/foundation/Format.h"

namespace {

constexpr std::string_view kYear = "年";
constexpr std::string_view kMonth = "月";

// Digits at `pos`, after any blanks; advances `pos`.
std::optional<int> number(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data() + pos) return std::nullopt;
    // `pos` moves past the digits only on success. An overflowing number has failed above, and a
    // negative one is left for parse to reject.
    pos = std::size_t(end - text.data());
    return value;
}

bool literal(std::string_view text, std::size_t& pos, std::string_view word) {
    if (text.substr(pos, word.size()) != word) return false;
    pos += word.size();
    return true;
}

}  // namespace

// The whole text must match. "2026年 3月" gives 2026, skips the blank and gives 3; "2026年" ends
// after the year and gets month 0; "2026年13月" or trailing text yields nothing.
std::optional<ContributePeriod> ContributePeriod::parse(const std::string& text) {
    std::size_t pos = 0;
    auto year = number(text, pos);
    if (!year || *year < 1 || !literal(text, pos, kYear)) return std::nullopt;
    if (pos == text.size()) return ContributePeriod{*year, 0};
    auto month = number(text, pos);
    if (!month || *month < 1 || *month > 12 || !literal(text, pos, kMonth) || pos != text.size()) return std::nullopt;
    return ContributePeriod{*year, *month};
}

ContributePeriod ContributePeriod::currentMonth() {
    const auto parts = CampusCalendar::today();
    return {parts.year, parts.month};
}

std::string ContributePeriod::label() const {
    return isYear() ? hv::format("%li年", year) : hv::format("%li年%li月", year, month);
}

std::string ContributePeriod::keyword() const {
    return isYear() ? hv::format("%04i", year) : hv::format("%04i-%02i", year, month);
}

std::string ContributePeriod::path() const {
    return isYear() ? "hr/Contribute_queryContributeNumByYear.action" : "hr/Contribute_queryContributeNumByMonth.action";
}

ContributePeriod ContributePeriod::previous() const {
    if (isYear()) return {year - 1, 0};
    // January 2026 steps back to December 2025.
    return month == 1 ? ContributePeriod{year - 1, 12} : ContributePeriod{year, month - 1};
}

ContributePeriod ContributePeriod::next() const {
    if (isYear()) return {year + 1, 0};
    return month == 12 ? ContributePeriod{year + 1, 1} : ContributePeriod{year, month + 1};
}

bool ContributePeriod::hasPrevious(const ContributePeriod& now) const {
    // With `now` in 2026 the oldest year is 2024: the year 2025 can still step back to 2024, and
    // February 2024 to January 2024, but those two go no further.
    int oldest = now.year - 2;
    return isYear() ? year > oldest : (year > oldest || (year == oldest && month > 1));
}

bool ContributePeriod::hasNext(const ContributePeriod& now) const {
    if (isYear()) return year < now.year;
    return year < now.year || (year == now.year && month < now.month);
}

bool ContributePeriod::isFuture(const ContributePeriod& now) const {
    if (isYear()) return year > now.year;
    return year > now.year || (year == now.year && month > now.month);
}
