#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

// The leave vocabulary the leave form reasons with. The leave type (請假類型) is the
// kind of time off (whole day, half day, hours); the leave class (假別) is the
// reason category (sick, personal, annual, ...). The two never stand for each other.
namespace LeaveKinds {

inline constexpr const char* kFullDay = "全天假";
inline constexpr const char* kMorning = "上半天假";
inline constexpr const char* kAfternoon = "下半天假";
inline constexpr const char* kMorningHours = "上半天小時假";
inline constexpr const char* kAfternoonHours = "下半天小時假";
inline constexpr const char* kNoInfo = "暫無信息";

bool isHourLeave(const std::string& type);
bool isHalfDay(const std::string& type);
// Half-day and hour leave cover one schedule date; a full-day leave a first and a last.
bool hasOneScheduleDate(const std::string& type);

// The prompts of the fields a type opens, in the order class, first schedule day, start
// time, end time, last schedule day: before a type is chosen (an empty `type`), once it
// is, and once its first schedule day is picked.
std::array<std::string, 5> fieldPrompts(const std::string& type, bool firstDayPicked);

// The classes hour and half-day leave offer; nothing for a full day (the server's list).
std::optional<std::vector<std::string>> classesFor(const std::string& type);

// Classes whose length follows from the rules; the employee picks only the first day.
bool isFixedLength(const std::string& leaveClass);
// Fixed-length classes that need one more choice (how many babies, kinship, ...).
bool needsExtraChoice(const std::string& leaveClass);
// Every class but annual leave, shift swap, personal leave and last year's annual leave.
bool needsAttachment(const std::string& leaveClass);

// What the extra field asks for a class; empty texts for a class without one.
struct ExtraChoice {
    std::string placeholder, label, missingMessage;
};
ExtraChoice extraChoiceOf(const std::string& leaveClass);

// The length in days of a fixed-length class; `extra` is the extra field's text and
// `options` its options (positions fix the length). Nothing for another class, or
// while the needed choice is missing.
std::optional<long> fixedDays(const std::string& leaveClass, const std::string& extra,
                              const std::vector<std::string>& options);

// Working days as the form shows them: an eighth of a day with three decimals, a
// quarter with two, a half with one, anything else whole; followed by "天".
std::string applyDaysText(double days);
// The number a days text starts with ("2.5天" -> 2.5); nothing when it starts with none
// (such as "暫無信息").
std::optional<double> leadingNumber(const std::string& text);

}  // namespace LeaveKinds
