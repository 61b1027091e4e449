#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/foundation/Date.h"
#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/salary/PayMonth.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// A month that is over reads the same at any later instant: every route of the server's
// route table that answers about a month (it asks for a year, a month or the days of
// one) answers the same for every seeded employee before and after a month's turn and a
// year's turn, but for the month just closed and the month just begun. A figure keyed to
// "now" (or to the newest month) anywhere shows as a difference in an older month.

// The parameters through which a route names the month it answers about, and the kinds
// a list route takes beside them.
const std::set<std::string> kMonthParams = {"year",         "month",      "startYear", "startMonth", "endYear",
                                            "endMonth",     "startDateStr", "endDateStr", "startDate", "endDate",
                                            "monthStr"};
// The parameters through which a route names a day, each with the separator it is written with.
const std::map<std::string, char> kDayParams = {{"attendenceStr", '/'}, {"day", '/'}, {"deDate", '/'},
                                                {"strDate", '-'},       {"exceptDate", '-'}, {"eclsDate", '-'}};
// The pay items the month's records, its bonus and its insurances decide (the employee's
// own itemised ones are the same every month).
const std::map<std::string, std::vector<std::string>> kKindParams = {
    {"typeNo", {"1", "2", "3", "Y", "X", "O"}},
    {"condition", {"A1", "A2", "B1", "D1", "F2", "K1"}},
};

// Whether a parameter name speaks of a calendar time: such a name the sweep must know.
bool speaksOfTime(const std::string& name) {
    std::string lower;
    for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"year", "month", "date", "day"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

struct MonthRoute {
    std::string path;
    std::set<std::string> params;
    bool reads(const std::string& name) const { return params.count(name) > 0; }
};

// The routes of the table that ask for a month, a year or a day, and the parameters each
// asks for, learnt by sending each route an empty request on a server of its own.
std::vector<MonthRoute> routesAskingForAMonth(std::vector<std::string>& unknown) {
    Sandbox probe;
    std::vector<MonthRoute> routes;
    for (const std::string& path : probe.routePaths()) {
        // A session of its own: an earlier route may have ended the last one.
        const std::string token = probe.issueSession("A0001");
        Request r;
        r.method = "POST";
        r.path = path;
        r.headers.emplace("token", token);
        r.askedNames = std::make_shared<std::set<std::string>>();
        probe.dispatch(r);
        MonthRoute route{path, *r.askedNames};
        bool asks = false;
        for (const std::string& name : route.params) {
            if (kMonthParams.count(name) || kDayParams.count(name)) asks = true;
            else if (speaksOfTime(name)) unknown.push_back(path + " asks for \"" + name + "\"");
        }
        if (asks) routes.push_back(std::move(route));
    }
    return routes;
}

std::string dayText(std::chrono::year_month_day day, char separator = '/') {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%c%02u%c%02u", int(day.year()), separator, unsigned(day.month()), separator,
                  unsigned(day.day()));
    return text;
}

// One question to one route: its body and the months its answer is about.
struct Question {
    std::string path;
    Json body;
    std::set<int> months;  // PayMonth indexes
    std::string key() const { return path + " " + body.dump(); }
};

// The questions about month `m` a route takes: the month itself (or its year, for a route
// that asks for a year only), each kind it lists by, and for a route that asks for a day
// the month's first, middle and last days.
std::vector<Question> questionsAbout(const MonthRoute& route, PayMonth m) {
    using namespace std::chrono;
    const year_month_day first{year(m.year()), month(unsigned(m.month())), day(1)};
    const year_month_day last{year_month_day_last(first.year(), month_day_last(first.month()))};
    Json body = Json::object();
    std::set<int> months = {m.index};
    if (route.reads("year") && !route.reads("month")) {
        body["year"] = m.year();
        months.clear();
        for (int i = 1; i <= 12; ++i) months.insert(PayMonth::of(m.year(), i).index);
    } else if (route.reads("year")) {
        body["year"] = m.year();
        body["month"] = m.month();
    } else if (route.reads("month")) {
        char text[8];
        std::snprintf(text, sizeof text, "%06d", m.yyyymm());
        body["month"] = text;
    }
    if (route.reads("startYear") || route.reads("endYear"))
        body.update(Json{{"startYear", m.year()}, {"startMonth", m.month()}, {"endYear", m.year()}, {"endMonth", m.month()}});
    if (route.reads("startDateStr") || route.reads("endDateStr"))
        body.update(Json{{"startDateStr", dayText(first)}, {"endDateStr", dayText(last)}});
    if (route.reads("startDate") || route.reads("endDate"))
        body.update(Json{{"startDate", dayText(first, '-')}, {"endDate", dayText(last, '-') + " 23:59:59"}});
    if (route.reads("monthStr")) body["monthStr"] = dayText(first, '-').substr(0, 7);
    std::vector<Json> bodies = {body};
    for (const auto& [name, values] : kKindParams) {
        if (!route.reads(name)) continue;
        std::vector<Json> each;
        for (const Json& b : bodies)
            for (const auto& value : values) {
                Json with = b;
                with[name] = value;
                each.push_back(std::move(with));
            }
        bodies = std::move(each);
    }
    for (const auto& [name, separator] : kDayParams) {
        if (!route.reads(name)) continue;
        std::vector<Json> each;
        for (const Json& b : bodies)
            for (unsigned d : {1u, 15u, unsigned(last.day())}) {
                Json with = b;
                with[name] = dayText(year_month_day{first.year(), first.month(), day(d)}, separator);
                each.push_back(std::move(with));
            }
        bodies = std::move(each);
    }
    std::vector<Question> out;
    for (auto& b : bodies) out.push_back({route.path, std::move(b), months});
    return out;
}

// Every employee the pay and time seeds name.
std::vector<std::string> seededEmployees() {
    std::set<std::string> names;
    for (const char* seed : {"salary/salary-seed.json", "salary/paylists-seed.json", "attendance/attendance-seed.json"}) {
        const Json json = parseJson(readFileBytes(Sandbox::defaultDataDir() / seed)).value_or(Json::object());
        if (const Json* employees = jsonFind(json, "employees"); employees && employees->is_object())
            for (const auto& [empNo, part] : employees->items()) names.insert(empNo);
    }
    return {names.begin(), names.end()};
}

void setCampusNow(ManualClock& clock, const char* campus) {
    const auto at = CampusClock::read(campus);
    ASSERT_TRUE(at) << campus;
    clock.setWallNow(WallTime(std::chrono::seconds(static_cast<long long>(at->timeIntervalSince1970()))));
}

// An approved overtime report settles once the month it was approved in is over, with the
// payslip that pays it: the one change the close of a month makes to the month before.
void readApprovedAsSettled(Json& answer) {
    if (answer.is_object() || answer.is_array()) {
        for (auto& [key, value] : answer.items()) {
            if (key == "msttNo" && (value == "0" || value == "8")) value = "9";
            else readApprovedAsSettled(value);
        }
    }
}

class ClosedMonthsHoldTest : public ::testing::Test {
protected:
    // The months asked about: the four before the one the turn closes (a figure counted
    // from now moves by a month at a turn, and a quarter's figures all show it), and the
    // one a year before it, where a year's window counted from now ends and which a route
    // that asks for a year is asked about as a closed year.
    static std::vector<PayMonth> monthsAsked(PayMonth closed) {
        std::vector<PayMonth> months;
        for (int back = 4; back >= 1; --back) months.push_back(PayMonth{closed.index - back});
        months.push_back(PayMonth{closed.index - 12});
        return months;
    }

    // What every question about those months answers each employee at the campus instant `at`.
    std::map<std::string, Json> answersAt(const char* at, PayMonth closed) {
        setCampusNow(scope.clock(), at);
        std::map<std::string, Json> answers;
        for (const auto& [empNo, token] : tokens)
            for (const PayMonth& m : monthsAsked(closed))
                for (const MonthRoute& route : routes)
                    for (const Question& q : questionsAbout(route, m)) {
                        const std::string key = empNo + " " + q.key();
                        if (answers.count(key)) continue;  // a year's question, asked once
                        Request r;
                        r.method = "POST";
                        r.path = q.path;
                        r.headers.emplace("token", token);
                        r.body = q.body.dump();
                        const Answer a = sandbox->dispatch(r);
                        answers[key] =
                            Json{{"status", a.status}, {"body", parseJson(a.body).value_or(Json(a.body))}};
                    }
        return answers;
    }

    // Reads everything a minute before and a minute after the turn that closes `closed`;
    // what differs must be about the month closed or the month opened.
    void turn(const char* before, const char* after, PayMonth closed) {
        setCampusNow(scope.clock(), before);
        sandbox = std::make_unique<Sandbox>();
        tokens.clear();
        for (const auto& empNo : seededEmployees()) tokens[empNo] = sandbox->issueSession(empNo);
        ASSERT_GE(tokens.size(), 6u);
        const auto earlier = answersAt(before, closed);
        const auto later = answersAt(after, closed);
        ASSERT_EQ(earlier.size(), later.size());
        std::size_t compared = 0, shown = 0;
        std::set<std::string> asked;
        for (const auto& [empNo, token] : tokens)
            for (const PayMonth& m : monthsAsked(closed))
                for (const MonthRoute& route : routes)
                    for (const Question& q : questionsAbout(route, m)) {
                        if (q.months.count(closed.index) || q.months.count(closed.index + 1)) continue;
                        if (!asked.insert(empNo + " " + q.key()).second) continue;
                        Json was = earlier.at(empNo + " " + q.key()), is = later.at(empNo + " " + q.key());
                        if (q.months.count(closed.index - 1)) {
                            readApprovedAsSettled(was);
                            readApprovedAsSettled(is);
                        }
                        ++compared;
                        if (was != is && shown++ < 12)
                            ADD_FAILURE() << empNo << " " << q.key() << "\nbefore " << before << ": " << was.dump().substr(0, 600)
                                          << "\nafter " << after << ": " << is.dump().substr(0, 600);
                    }
        EXPECT_EQ(shown, 0u) << "answers about older months that changed at the turn";
        EXPECT_GT(compared, 0u);
    }

    void SetUp() override {
        // Learnt once a run: the table is the same for every test.
        static std::vector<std::string> unknown;
        static const std::vector<MonthRoute> table = routesAskingForAMonth(unknown);
        routes = table;
        for (const auto& u : unknown) ADD_FAILURE() << u << ", which this sweep cannot fill";
    }

    ManualClockScope scope;
    std::vector<MonthRoute> routes;
    std::unique_ptr<Sandbox> sandbox;
    std::map<std::string, std::string> tokens;
};

TEST_F(ClosedMonthsHoldTest, TheRoutesAskingForAMonthIncludeThePayslipItsListsAndTheTimeRecords) {
    std::set<std::string> paths;
    for (const auto& route : routes) paths.insert(route.path);
    for (const char* path : {"vlhb/au/employeeSearch_querySalaryDetailByEmpNoAndDate.action",
                             "vlhb/au/employeeSearch_queryWagesPlus.action", "vlhb/hr/wageInfo_queryOverWorks.action",
                             "vlhb/hr/wageInfo_querySalaryReport.action",
                             "vlhb/au/employeeSearch_queryAtteemploymentByEmpNoAndDateStr.action",
                             "vlhb/au/employeeSearch_queryCountInfo.action",
                             "vlhb/au/employeeSearch_queryOverTimeByEmpNoAndMonth.action",
                             "vlhb/au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action",
                             "vlhb/au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDateForDetail.action"})
        EXPECT_TRUE(paths.count(path)) << path;
}

TEST_F(ClosedMonthsHoldTest, AMonthsTurnChangesOnlyTheMonthItClosesAndTheOneItOpens) {
    ASSERT_NO_FATAL_FAILURE(turn("2026-11-30T23:59:00", "2026-12-01T00:01:00", PayMonth::of(2026, 11)));
}

TEST_F(ClosedMonthsHoldTest, AYearsTurnChangesOnlyTheMonthItClosesAndTheOneItOpens) {
    ASSERT_NO_FATAL_FAILURE(turn("2026-12-31T23:59:00", "2027-01-01T00:01:00", PayMonth::of(2026, 12)));
}

}  // namespace
