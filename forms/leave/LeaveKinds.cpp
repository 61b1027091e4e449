/*
 * Holds the rules tied to leave types and classes: which prompts and classes a type brings, which
 * classes have a set length or need a further choice or an attachment, and how day counts are
 * written and read. All functions are stateless and work on the display texts themselves, so a
 * changed wording changes the outcome. The class predicates, the extra-choice texts and the day
 * table list the same names separately and have to be kept in step.
 */
#include "forms/leave/LeaveKinds.h"
#include "platform/foundation/CheckedNumber.h"

#include <cmath>
#include <cstdlib>

namespace LeaveKinds {

namespace {
// Used where a class name may carry more text around the key word; the other classes must match
// exactly.
bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// Position of `extra` among `options`, or -1.
int optionIndex(const std::string& extra, const std::vector<std::string>& options) {
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i] == extra) return static_cast<int>(i);
    return -1;
}
}  // namespace

bool isHourLeave(const std::string& type) { return type == kMorningHours || type == kAfternoonHours; }
bool isHalfDay(const std::string& type) { return type == kMorning || type == kAfternoon; }
bool hasOneScheduleDate(const std::string& type) { return isHourLeave(type) || isHalfDay(type); }

std::array<std::string, 5> fieldPrompts(const std::string& type, bool firstDayPicked) {
    constexpr const char* kChoose = "請點擊進行選擇";
    constexpr const char* kDayFirst = "請選擇排班日期";
    if (type.empty()) return {"請先選擇請假類型", "請先選擇請假類型", "請先選擇請假類型", "請先選擇請假類型", "請先選擇請假類型"};
    // By type: the last day's prompt, and the field (by position) the first day opens.
    struct Row {
        const char* type;
        const char* lastDay;
        std::size_t opened;
    };
    // Half days have no row: they keep the default prompts, whether or not the first day is
    // picked.
    static const Row kRows[] = {{kFullDay, "請選擇請假開始排班日期", 4}, {kMorningHours, kChoose, 3}, {kAfternoonHours, kChoose, 2}};
    std::array<std::string, 5> prompts{kChoose, kChoose, kDayFirst, kDayFirst, kChoose};
    for (const Row& row : kRows) {
        if (type != row.type) continue;
        prompts[4] = row.lastDay;
        // Must come after the last-day prompt is set, because for a full day both write position 4
        // and the picked first day has to win.
        if (firstDayPicked) prompts[row.opened] = kChoose;
    }
    return prompts;
}

std::optional<std::vector<std::string>> classesFor(const std::string& type) {
    if (isHourLeave(type)) return std::vector<std::string>{"彈性調班", "病假", "事假"};
    if (isHalfDay(type)) return std::vector<std::string>{"產檢假", "年休假", "上年度剩餘年假", "彈性調班", "病假", "事假"};
    return std::nullopt;
}

// Each class accepted here needs a branch in fixedDays(), otherwise it would count as fixed but
// get no length.
bool isFixedLength(const std::string& c) {
    return c == "產假" || contains(c, "生育獎勵假") || contains(c, "難產") || c == "看護假" ||
           contains(c, "多胞胎生育") || c == "喪假" || c == "小產假" || c == "節育假" || c == "婚假";
}

bool needsExtraChoice(const std::string& c) {
    return contains(c, "多胞胎生育") || c == "喪假" || c == "小產假" || c == "節育假";
}

bool needsAttachment(const std::string& c) {
    // Works by exclusion, so an unknown class, or an empty text, counts as needing an attachment.
    return !(c == "年休假" || c == "彈性調班" || c == "事假" || c == "上年度剩餘年假");
}

ExtraChoice extraChoiceOf(const std::string& c) {
    if (contains(c, "多胞胎生育")) return {"請點擊進行選擇第幾胞胎", "幾胞胎:", "請填寫幾胞胎"};
    if (c == "喪假") return {"請點擊進行選擇親屬關係", "親屬關係:", "請選擇親屬關係"};
    if (c == "小產假") return {"請點擊進行選擇小產時間", "小產時間:", "請選擇小產時間"};
    if (c == "節育假") return {"請點擊進行選擇節育類型", "節育類型:", "請選擇節育類型"};
    return {};
}

std::optional<long> fixedDays(const std::string& c, const std::string& extra, const std::vector<std::string>& options) {
    if (c == "產假") return 98;
    if (contains(c, "生育獎勵假")) return 60;
    if (contains(c, "難產")) return 15;
    if (c == "看護假") return 15;
    // Has to precede the position lookups below, where an empty choice would be found nowhere and
    // take a fallback length instead of none.
    if (needsExtraChoice(c) && extra.empty()) return std::nullopt;
    if (contains(c, "多胞胎生育")) {
        // Text that starts with no number reads as 0 and yields no length. Each baby after the
        // first adds 15 days, so 3 babies give 30.
        long babies = std::strtol(extra.c_str(), nullptr, 10);
        if (babies < 2) return std::nullopt;
        return 15 * (babies - 1);
    }
    // The position in the caller's list decides the length, so reordering the options changes the
    // days granted. A text not in the list gives -1 and takes the last value of the 喪假 line, or
    // the fallback of the other two classes.
    int at = optionIndex(extra, options);
    if (c == "喪假") return at == 0 ? 8 : at == 1 ? 5 : 3;
    if (c == "小產假") {
        static const long days[] = {15, 30, 42};
        return at >= 0 && at < 3 ? days[at] : 98;
    }
    if (c == "節育假") {
        static const long days[] = {21, 14, 2, 1};
        return at >= 0 && at < 4 ? days[at] : 21;
    }
    if (c == "婚假") return 30;
    return std::nullopt;
}

std::string applyDaysText(double days) {
    // Rounding to thousandths first absorbs small arithmetic errors, so that the equality test
    // below can match: 0.37500001 becomes 0.375.
    double rounded = std::round(days * 1000) / 1000;
    // The eighths, the quarter and the half keep their decimals; anything else is whole
    // (to the nearest, ties to even, as the days were always shown).
    for (const char* part : {"0.125", "0.25", "0.375", "0.5"})
        if (rounded == std::strtod(part, nullptr)) return std::string(part) + "天";
    return std::to_string(hv::clampedInteger<long long>(std::nearbyint(rounded))) + "天";
}

std::optional<double> leadingNumber(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    double value = std::strtod(start, &end);
    // An unmoved end pointer means no number was read, which keeps a real 0 distinct from none;
    // infinities and NaN are rejected as well.
    if (end == start || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace LeaveKinds
