#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "union/common/CampusDays.h"

// The cash gifts' rules on calendar days: age and seniority at the day of the event the
// gift is for, the application deadlines, and the checks of what the member types.
// Days are read from the texts as written ("yyyy-MM-dd" or the server's pattern), so no
// zone moves them.
namespace CashGiftRules {

using Day = CampusDays::Day;

inline constexpr const char* kSeniorityTooShort = "年資需為2年以上（含）方可申請";
inline constexpr const char* kPerformanceFailed = "績效不合標準";
inline constexpr const char* kTooYoungToMarry = "不符合晚婚條件，不得申請";
inline constexpr const char* kTooYoungForBirth = "不符合晚育條件，不得申請";
inline constexpr const char* kMarriageLate = "結婚禮金需在領證後2個月內申請";
inline constexpr const char* kBirthLate = "生育禮金需在領證後7個月內申請";
inline constexpr int kMarriageMonths = 2;
inline constexpr int kBirthMonths = 7;
inline constexpr int kLeastSeniority = 2;

// Days as the union's forms read and pick them.
using CampusDays::campusDay;
using CampusDays::dayOf;
using CampusDays::dayText;

// Whole years completed from `from` to `to` (a birthday on 29 February completes on
// 1 March in other years); never negative.
int completedYears(const Day& from, const Day& to);
// Seniority from `from` to `to` as the form shows it and the server keeps it: years of
// 365 days, rounded to two decimals; 0 when `to` is not after `from`. Its whole years
// are what the seniority rule counts.
double seniorityYears(const Day& from, const Day& to);
// `years` written with `decimals` decimals, rounded; "0" for none.
std::string yearsText(double years, int decimals);

// The least age for the gift: marriage 23 for women ("0"), 25 for men; birth 24 and 26.
int leastAge(bool marriage, const std::string& empSex);
// The first rule the applicant fails, in the order seniority, performance, age.
struct Applicant {
    int seniorityYears = 0;
    bool performancePassed = false;
    bool marriage = true;
    std::string empSex;
    int age = 0;
};
std::optional<std::string> eligibilityFailure(const Applicant& applicant);

// The last day to apply: `months` after the event, on the same day of the month or on
// the month's last day where that day does not exist.
Day deadline(const Day& event, int months);
// Whether `now` is before the deadline's start (00:00 GMT of its day).
bool beforeDeadline(hv::Date now, const Day& event, int months);

// 2 to 20 Han characters (U+4E00 to U+9FA5) and nothing else.
bool isChineseName(std::string_view text);
// 15 digits, or 17 digits and a digit or X (either case), blanks around it cut.
bool isIdNumber(std::string_view text);
// The same with its final lower-case x made upper-case, blanks cut.
std::string normalisedIdNumber(std::string_view text);
// 9 to 20 letters or digits.
bool isBirthCertificateNumber(std::string_view text);
// An employee number as typed: blanks and line ends cut, first letter upper-case.
std::string normalisedEmpNo(std::string_view text);

}  // namespace CashGiftRules
