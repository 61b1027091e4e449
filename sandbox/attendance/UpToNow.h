#pragma once
#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Json.h"
#include "sandbox/CampusClock.h"

namespace hv::sandbox {

// The campus clock's now, read once for an answer: the time records the server answers
// stop there. A punch, a purchase, a door reading or an overtime is answered once it has
// happened, and a day not yet over is answered as it stands, not as the whole day.
class UpToNow {
public:
    // A day's status while it is not over: the day's result is not known before its end.
    static constexpr const char* kDayNotOver = "考勤未結束,";

    explicit UpToNow(const CampusClock& clock);

    std::chrono::sys_days today() const { return today_; }
    // Whether a server date text ("yyyy-MM-dd'T'HH:mm:ss") is at or before now.
    bool happened(const std::string& stamp) const;
    // The elements of `list` whose `key` is a moment that has happened.
    Json happenedOf(const Json& list, const char* key) const;
    // Whether a record's `key` is a moment that has happened, as a test of records.
    std::function<bool(const Json&)> happenedBy(const char* key) const {
        return [this, key](const Json& record) { return happened(jsonText(record, key)); };
    }
    // Whether an overtime record ("wkDate", "edTime1", "edTime2") has ended: at its latest
    // end, or with no end given, when its day is over.
    bool overtimeEnded(const Json& record) const;
    // A day's evaluated attendance ("attDate", "attStr", "omsStr", ...) as it stands now: a
    // day that is over unchanged; today with the punches made so far, its overtime once
    // it has ended and the status of a day not yet over.
    Json attendance(Json day) const;

private:
    std::string now_;  // the server's date text of now
    std::chrono::sys_days today_;
};

namespace up_to_now_detail {

inline constexpr std::string_view kNoPunch = "(-)";

// Whether `text` holds a clock time "HH:mm" at `at`.
inline bool isClockTime(std::string_view text, std::size_t at) {
    if (text.size() < at + 5 || text[at + 2] != ':') return false;
    for (std::size_t i : {0, 1, 3, 4})
        if (!std::isdigit(static_cast<unsigned char>(text[at + i]))) return false;
    return true;
}

// The punches of a day's text ("07:58-12:00 13:29-19:02", "(-)" for a missing one) made by
// `time` ("HH:mm"), written the same way; a pair begun and not yet closed ends with "-". A
// punch still missing at the end is not known to be missed before the day is over.
inline std::string punchesBy(std::string_view text, const std::string& time) {
    std::vector<std::string> made;
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, kNoPunch.size()) == kNoPunch) {
            made.emplace_back(kNoPunch);
            at += kNoPunch.size();
        } else if (isClockTime(text, at)) {
            std::string punch(text.substr(at, 5));
            if (punch > time) break;
            made.push_back(std::move(punch));
            at += 5;
        } else {
            ++at;  // the separators
        }
    }
    while (!made.empty() && made.back() == kNoPunch) made.pop_back();
    if (made.empty()) return std::string(kNoPunch);
    std::string out;
    for (std::size_t i = 0; i < made.size(); ++i) out += (i == 0 ? "" : i % 2 ? "-" : " ") + made[i];
    if (made.size() % 2) out += "-";
    return out;
}

}  // namespace up_to_now_detail

inline UpToNow::UpToNow(const CampusClock& clock) {
    const Date at = clock.now();
    now_ = CampusClock::text(at);
    const auto c = CampusClock::componentsOf(at);
    today_ = std::chrono::sys_days(std::chrono::year_month_day{
        std::chrono::year(c.year), std::chrono::month(unsigned(c.month)), std::chrono::day(unsigned(c.day))});
}

// Server date texts share one fixed-width pattern, so they order as their moments do.
inline bool UpToNow::happened(const std::string& stamp) const { return stamp <= now_; }

inline Json UpToNow::happenedOf(const Json& list, const char* key) const {
    Json out = Json::array();
    if (list.is_array())
        for (const auto& item : list)
            if (happened(jsonText(item, key))) out.push_back(item);
    return out;
}

inline bool UpToNow::overtimeEnded(const Json& record) const {
    const std::string end = std::max(jsonText(record, "edTime1"), jsonText(record, "edTime2"));
    if (!end.empty()) return happened(end);
    return jsonText(record, "wkDate").substr(0, 10) < now_.substr(0, 10);
}

inline Json UpToNow::attendance(Json day) const {
    if (jsonText(day, "attDate").substr(0, 10) < now_.substr(0, 10)) return day;
    const std::string time = now_.substr(11, 5);
    day["attStr"] = up_to_now_detail::punchesBy(jsonText(day, "attStr"), time);
    // The overtime of the day ("17:30-19:00 加班1.5H") once its end has come.
    const std::string overtime = jsonText(day, "omsStr");
    using up_to_now_detail::isClockTime;
    if (!overtime.empty() && !(isClockTime(overtime, 0) && isClockTime(overtime, 6) && overtime.substr(6, 5) <= time))
        day.erase("omsStr");
    day["altStr"] = kDayNotOver;
    day["mark"] = "N";
    day["abnormal"] = false;
    return day;
}

}  // namespace hv::sandbox
