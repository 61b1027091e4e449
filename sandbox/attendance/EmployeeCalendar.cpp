#include "sandbox/attendance/EmployeeCalendar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "sandbox/attendance/CampusHolidays.h"

namespace hv::sandbox {

namespace {

using std::chrono::year_month_day;

constexpr int kDay = 24 * 60;
// Minutes between the gate and the clock: a punch-in a few minutes after entering, a
// punch-out a few before leaving; overtime punches close around the overtime's times.
constexpr int kBeforeOvertime = 4, kAfterOvertime = 3;

bool isApproved(const std::string& code) { return code == "0" || code == "8" || code == "9"; }

// Minutes of the span outside the shift's meal break (between its 2nd and 3rd times).
int minutesOutsideBreak(const EmployeeCalendar::Span& span, const EmployeeCalendar::Shift& shift) {
    const int overlap = std::max(0, std::min(span.end, shift.times[2]) - std::max(span.begin, shift.times[1]));
    return span.end - span.begin - overlap;
}

// Hours to the nearest half hour: a quarter hour past a half hour counts as the next one.
double hoursOf(int minutes) { return std::round(double(minutes) / 30) / 2; }

// The time a filed leave takes of a work day's shift, by its part: the leave's own times
// lie on the shift the leave form knows, the day's may be another (a night shift).
EmployeeCalendar::Span filedSpan(const FiledLeave& leave, const EmployeeCalendar::Shift& shift) {
    const int breakMinutes = shift.times[2] - shift.times[1];
    switch (leave.part) {
        case FiledLeave::Part::Morning: return {shift.times[0], shift.times[1]};
        case FiledLeave::Part::Afternoon: return {shift.times[2], shift.times[3]};
        case FiledLeave::Part::FirstMinutes: {
            int end = shift.times[0] + leave.minutes;
            if (end > shift.times[1]) end += breakMinutes;  // the meal break is not leave
            return {shift.times[0], std::min(end, shift.times[3])};
        }
        case FiledLeave::Part::LastMinutes: {
            int begin = shift.times[3] - leave.minutes;
            if (begin < shift.times[2]) begin -= breakMinutes;
            return {std::max(begin, shift.times[0]), shift.times[3]};
        }
        case FiledLeave::Part::Whole: break;
    }
    return {shift.times[0], shift.times[3]};
}

bool inMonths(const Json& event, int month) {
    const Json* months = jsonFind(event, "months");
    if (!months || !months->is_array()) return true;
    return std::any_of(months->begin(), months->end(), [&](const Json& m) { return m.is_number() && m.get<int>() == month; });
}

}  // namespace

bool EmployeeCalendar::Overtime::worked() const { return actual && state != "10" && state != "20"; }

std::string EmployeeCalendar::Overtime::stateOn(Day today) const {
    if (!approvedOn || *approvedOn > today) return state;
    const year_month_day approved(*approvedOn), now(today);
    const bool monthOver = approved.year() < now.year() || (approved.year() == now.year() && approved.month() < now.month());
    return monthOver ? "9" : (state == "8" ? "8" : "0");
}

double EmployeeCalendar::CalendarDay::leaveHours() const {
    double hours = 0;
    for (const auto& leave : leaves) hours += leave.hours;
    return hours;
}

bool EmployeeCalendar::bookableAhead(const std::string& kind) {
    // 年休假, 上年度剩餘年假, 事假, 公假, 探親假, 婚假, 無薪假, 出差, 外出, 外派學習, and the
    // shift swaps 調班, 彈性調班, 連班調休, 值星調休.
    static const std::set<std::string> kinds = {"J", "J1", "Y", "P", "E", "H", "W", "B", "I", "Z", "L", "K", "F", "R"};
    return kinds.count(kind) > 0;
}

EmployeeCalendar::EmployeeCalendar(const Json& shared, const Json* own, const CampusHolidays& holidays, Day knownBy,
                                   std::vector<FiledLeave> filed)
    : shared_(shared), own_(own), holidays_(holidays), knownBy_(knownBy), filed_(std::move(filed)) {
    if (const Json* shift = field("shift"); shift && shift->is_object()) {
        shift_.code = jsonText(*shift, "code");
        shift_.name = jsonText(*shift, "name");
        shift_.night = shift->value("night", false);
        if (const Json* times = jsonFind(*shift, "times"); times && times->is_array() && times->size() == 4)
            for (int i = 0; i < 4; ++i) {
                int t = minutesOf(jsonAsText((*times)[std::size_t(i)])).value_or(shift_.times[i]);
                while (i > 0 && t < shift_.times[i - 1]) t += kDay;  // past midnight
                shift_.times[i] = t;
            }
    }
}

const Json* EmployeeCalendar::field(const char* key) const {
    if (own_)
        if (const Json* mine = jsonFind(*own_, key)) return mine;
    return jsonFind(shared_, key);
}

bool EmployeeCalendar::filedOn(Day day) const {
    return std::any_of(filed_.begin(), filed_.end(), [day](const FiledLeave& f) { return f.first <= day && day <= f.last; });
}

std::optional<int> EmployeeCalendar::minutesOf(const std::string& text) {
    int h = 0, m = 0;
    if (text.size() < 5 || std::sscanf(text.c_str(), "%d:%d", &h, &m) != 2 || h < 0 || h > 23 || m < 0 || m > 59)
        return std::nullopt;
    return h * 60 + m;
}

std::string EmployeeCalendar::clock(int minutes) {
    char text[8];
    minutes = ((minutes % kDay) + kDay) % kDay;
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

EmployeeCalendar::CalendarDay EmployeeCalendar::day(Day day) const {
    const year_month_day ymd(day);
    const int yyyymm = int(ymd.year()) * 100 + int(unsigned(ymd.month()));
    std::shared_ptr<const Month> m;
    {
        std::lock_guard lock(last_->mutex);
        if (last_->yyyymm == yyyymm) m = last_->month;
    }
    if (!m) {
        m = std::make_shared<const Month>(month(int(ymd.year()), int(unsigned(ymd.month()))));
        std::lock_guard lock(last_->mutex);
        last_->yyyymm = yyyymm;
        last_->month = m;
    }
    return m->days.at(unsigned(ymd.day()) - 1);
}

EmployeeCalendar::Month EmployeeCalendar::month(int year, int monthNo) const {
    Month out;
    const year_month_day first{std::chrono::year(year), std::chrono::month(unsigned(monthNo)), std::chrono::day(1)};
    if (!first.ok()) return out;
    const unsigned last = unsigned(std::chrono::year_month_day_last(first.year(), std::chrono::month_day_last(first.month())).day());
    std::vector<std::size_t> ofKind[3];
    for (unsigned d = 1; d <= last; ++d) {
        CalendarDay day;
        day.date = Day(first) + std::chrono::days(d - 1);
        day.holiday = holidays_.holidayOn(day.date);
        day.kind = !day.holiday.empty() ? Kind::Holiday : holidays_.isRestDay(day.date) ? Kind::Rest : Kind::Work;
        day.shift = shift_;
        ofKind[int(day.kind)].push_back(out.days.size());
        out.days.push_back(std::move(day));
    }
    auto kindOf = [](const std::string& name) {
        return name == "rest" ? Kind::Rest : name == "holiday" ? Kind::Holiday : Kind::Work;
    };

    // His own filed leaves first: each holds its work days from its first schedule day to
    // its last (one of fixed length, whose days are its calendar days, every day it runs),
    // and the month of its first day lists its record. A leave that runs on into the next
    // year (one of fixed length) is listed in each year for its days in it, the later part
    // in January.
    const Day yearFirst{year_month_day{first.year(), std::chrono::January, std::chrono::day(1)}};
    const Day yearLast{year_month_day{first.year(), std::chrono::December, std::chrono::day(31)}};
    for (const FiledLeave& filed : filed_) {
        int record = -1;
        const Day from = std::max(filed.first, yearFirst), to = std::min(filed.last, yearLast);
        if (from <= to && from >= out.days.front().date && from <= out.days.back().date) {
            record = int(out.leaves.size());
            const bool whole = from == filed.first && to == filed.last;
            const double days = whole ? filed.days : double((to - from).count() + 1);
            out.leaves.push_back({filed.kind, filed.cause, from, to, filed.begin, filed.end, days, true});
        }
        for (CalendarDay& day : out.days) {
            if (day.date < filed.first || day.date > filed.last || (day.kind != Kind::Work && !filed.everyDay)) continue;
            Leave taken{filed.kind, filed.cause, filedSpan(filed, day.shift)};
            // No time holds two leaves (the leave book refuses a second one over it).
            if (std::any_of(day.leaves.begin(), day.leaves.end(), [&](const Leave& held) {
                    return held.span.begin < taken.span.end && taken.span.begin < held.span.end;
                }))
                continue;
            taken.hours = hoursOf(minutesOutsideBreak(taken.span, day.shift));
            taken.record = record;
            day.leaves.push_back(std::move(taken));
        }
    }

    // What the events say of each day, before it is squared with the rest of the day.
    struct Said {
        int late = 0, early = 0;
        bool absent = false;
        std::string missed;
        std::vector<const Json*> overtime;
    };
    std::vector<Said> said(out.days.size());
    const Json* events = field("events");
    if (events && events->is_array())
        for (const Json& event : *events) {
            if (!inMonths(event, monthNo)) continue;
            const auto& days = ofKind[int(kindOf(jsonText(event, "on", "work")))];
            const long long nth = jsonInt(event, "nth", 1);
            if (days.empty() || nth == 0 || std::llabs(nth) > (long long)days.size()) continue;
            std::size_t at = nth > 0 ? std::size_t(nth - 1) : days.size() - std::size_t(-nth);
            Said& s = said[days[at]];
            s.late = std::max(s.late, int(jsonInt(event, "late", 0)));
            s.early = std::max(s.early, int(jsonInt(event, "early", 0)));
            s.absent = s.absent || event.value("absent", false);
            if (event.contains("missed")) s.missed = jsonText(event, "missed");
            if (const Json* ot = jsonFind(event, "overtime"); ot && ot->is_object()) s.overtime.push_back(ot);
            // A leave of several days runs over the following work days of the month. One that
            // arrives rather than being booked passes over the days her own filed leave holds
            // (she was away on that leave), and is known from the first day it does hold.
            const Json* leave = jsonFind(event, "leave");
            if (!leave || !leave->is_object() || out.days[days[at]].kind != Kind::Work) continue;
            const bool booked = bookableAhead(jsonText(*leave, "kind"));
            double left = std::max(0.5, jsonDouble(*leave, "days"));
            struct Taking {
                std::size_t work;  // its place among the month's work days
                bool half;
            };
            std::vector<Taking> taking;
            const auto& work = ofKind[int(Kind::Work)];
            for (std::size_t w = at; w < work.size() && left > 0; ++w) {
                const bool half = left < 1;
                const bool passedOver = !booked && filedOn(out.days[work[w]].date);
                if (!passedOver && !out.days[work[w]].leaves.empty()) break;  // one leave a day
                left -= half ? 0.5 : 1;
                if (passedOver) continue;
                taking.push_back({w, half});
            }
            if (taking.empty() || (!booked && out.days[work[taking.front().work]].date > knownBy_)) continue;
            const std::string part = jsonText(*leave, "part");
            // One record for each run of days it holds without a break.
            LeaveRecord record{jsonText(*leave, "kind"), jsonText(*leave, "cause")};
            for (std::size_t t = 0; t < taking.size(); ++t) {
                if (t > 0 && taking[t].work != taking[t - 1].work + 1) {
                    out.leaves.push_back(record);
                    record.days = 0;
                }
                CalendarDay& day = out.days[work[taking[t].work]];
                const bool half = taking[t].half;
                const bool afternoon = half && part == "pm";
                Leave taken{record.kind, record.cause};
                taken.span = half ? Span{day.shift.times[afternoon ? 2 : 0], day.shift.times[afternoon ? 3 : 1]}
                                  : Span{day.shift.times[0], day.shift.times[3]};
                taken.hours = hoursOf(minutesOutsideBreak(taken.span, day.shift));
                taken.record = int(out.leaves.size());
                if (record.days == 0) {
                    record.first = day.date;
                    record.begin = taken.span.begin;
                }
                record.last = day.date;
                record.end = taken.span.end;
                record.days += half ? 0.5 : 1;
                day.leaves.push_back(std::move(taken));
            }
            out.leaves.push_back(std::move(record));
        }

    const Json* cycle = field("punchCycle");
    for (std::size_t i = 0; i < out.days.size(); ++i) {
        CalendarDay& day = out.days[i];
        const Said& s = said[i];
        const Shift& shift = day.shift;
        std::vector<Overtime> overtime;
        for (const Json* ot : s.overtime) {
            Overtime o;
            const Json* plan = jsonFind(*ot, "plan");
            const Json* actual = jsonFind(*ot, "actual");
            auto spanOf = [&](const Json* pair) -> std::optional<Span> {
                if (!pair || !pair->is_array() || pair->size() != 2) return std::nullopt;
                auto b = minutesOf(jsonAsText((*pair)[0])), e = minutesOf(jsonAsText((*pair)[1]));
                if (!b || !e) return std::nullopt;
                Span span{*b, *e};
                if (shift.night && day.kind == Kind::Work && span.begin < shift.times[0]) span.begin += kDay;
                if (span.end < span.begin) span.end += kDay;
                return span;
            };
            auto p = spanOf(plan);
            if (!p) continue;
            o.plan = *p;
            o.actual = spanOf(actual);
            o.planHours = hoursOf(minutesOutsideBreak(o.plan, shift));
            if (o.actual) o.actualHours = hoursOf(minutesOutsideBreak(*o.actual, shift));
            o.state = jsonText(*ot, "msttNo");
            if (isApproved(o.state)) o.approvedOn = day.date;
            else if (ot->contains("approvedAfter") && o.state != "10" && o.state != "20")
                o.approvedOn = day.date + std::chrono::days(jsonInt(*ot, "approvedAfter", 0));
            // Weekday overtime follows the shift: one that starts within it is not overtime.
            if (day.kind == Kind::Work && (o.plan.begin < shift.times[3] || (o.actual && o.actual->begin < shift.times[3])))
                continue;
            overtime.push_back(std::move(o));
        }

        if (day.kind != Kind::Work) {
            if (!day.leaves.empty()) continue;  // a day of leave: no punches, no overtime
            // A rest day or holiday has punches only around the overtime worked on it.
            for (auto& o : overtime) {
                if (o.actual && o.worked()) {
                    const Span& a = *o.actual;
                    if (a.begin < shift.times[1] && a.end > shift.times[2]) {
                        day.punches.push_back({a.begin - kBeforeOvertime, shift.times[1] + 1});
                        day.punches.push_back({shift.times[2] - 2, a.end + kAfterOvertime});
                    } else {
                        day.punches.push_back({a.begin - kBeforeOvertime, a.end + kAfterOvertime});
                    }
                }
                day.overtime.push_back(std::move(o));
            }
            continue;
        }

        // The time of each half of the shift the day is at work for: a leave takes a half,
        // both, or the first or last of the shift (an hour leave), and she comes in after it
        // or leaves for it.
        Span atWork[2] = {{shift.segmentBegin(0), shift.segmentEnd(0)}, {shift.segmentBegin(1), shift.segmentEnd(1)}};
        for (const auto& leave : day.leaves)
            for (Span& half : atWork) {
                if (leave.span.begin <= half.begin && leave.span.end > half.begin)
                    half.begin = std::min(half.end, leave.span.end);
                if (leave.span.end >= half.end && leave.span.begin < half.end) half.end = std::max(half.begin, leave.span.begin);
            }
        const bool present[2] = {atWork[0].begin < atWork[0].end, atWork[1].begin < atWork[1].end};
        if (!present[0] && !present[1]) continue;  // a whole day of leave: nothing else happens
        if (s.absent) {
            day.absentHours = shift.hours() - day.leaveHours();
            continue;  // no punches, so no overtime either
        }
        int offsets[4] = {-3, 1, -2, 2};
        if (cycle && cycle->is_array() && !cycle->empty()) {
            const unsigned dom = unsigned(year_month_day(day.date).day());
            const Json& pattern = (*cycle)[(dom - 1) % cycle->size()];
            if (pattern.is_array() && pattern.size() == 4)
                for (std::size_t k = 0; k < 4; ++k) offsets[k] = pattern[k].is_number() ? pattern[k].get<int>() : 0;
        }
        for (int h = 0; h < 2; ++h)
            if (present[h]) day.punches.push_back({atWork[h].begin + offsets[2 * h], atWork[h].end + offsets[2 * h + 1]});
        auto& firstPunch = day.punches.front();
        auto& lastPunch = day.punches.back();
        const int firstBegin = atWork[present[0] ? 0 : 1].begin;
        const int lastEnd = atWork[present[1] ? 1 : 0].end;
        if (s.late > 0) firstPunch.first = firstBegin + s.late;
        if (s.early > 0) lastPunch.second = lastEnd - s.early;
        if (s.missed == "in") firstPunch.first = kMissing;
        if (s.missed == "out") lastPunch.second = kMissing;
        // Overtime lies after the shift and within the punches: only a day at work until the
        // shift's end, its punch-out made, runs on into overtime.
        for (auto& o : overtime) {
            if (!present[1] || atWork[1].end != shift.segmentEnd(1) || s.early > 0 || lastPunch.second == kMissing) continue;
            if (o.actual && o.worked()) lastPunch.second = std::max(lastPunch.second, o.actual->end + kAfterOvertime);
            day.overtime.push_back(std::move(o));
        }
        for (int h = 0, p = 0; h < 2; ++h) {
            if (!present[h]) continue;
            const auto& [in, outAt] = day.punches[std::size_t(p++)];
            if (in == kMissing) day.cardCodes += "U";
            else day.lateMinutes += std::max(0, in - atWork[h].begin);
            if (outAt == kMissing) day.cardCodes += "V";
            else day.earlyMinutes += std::max(0, atWork[h].end - outAt);
        }
    }
    return out;
}

}  // namespace hv::sandbox
