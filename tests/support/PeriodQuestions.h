#pragma once
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/Sandbox.h"

namespace hv::test {

// The questions a sweep asks the server's routes about a period (a month, its year, its
// days), built from what each route of the table asks for, so that a route added to the
// table is asked without a hand list.

// The parameters through which a route names a period: the month's, the year's and a
// day's (with the separator each is written with), and the kinds a list route takes.
inline const std::set<std::string> kPeriodParams = {"year",         "month",        "startYear",  "startMonth",
                                                    "endYear",      "endMonth",     "startDateStr", "endDateStr",
                                                    "startDate",    "endDate",      "monthStr"};
inline const std::map<std::string, char> kOneDayParams = {{"attendenceStr", '/'}, {"day", '/'},        {"deDate", '/'},
                                                          {"strDate", '-'},       {"exceptDate", '-'}, {"eclsDate", '-'}};
inline const std::map<std::string, std::vector<std::string>> kListKinds = {
    {"typeNo", {"1", "2", "3", "Y", "X", "O"}},
    {"condition", {"A1", "A2", "B1", "D1", "F2", "K1"}},
};

// A route of the table and the parameters it asks for.
struct AskedRoute {
    std::string path;
    std::set<std::string> params;
    bool reads(const std::string& name) const { return params.count(name) > 0; }
    bool asksForAPeriod() const {
        for (const auto& name : params)
            if (kPeriodParams.count(name) || kOneDayParams.count(name)) return true;
        return false;
    }
};

// The routes of the table that `taken` keeps, each with the parameters it asks for, learnt
// by sending each an empty request, with a session of its own (an earlier route may have
// ended the last one), on a server of its own.
inline std::vector<AskedRoute> askedRoutes(
    const std::function<bool(const hv::sandbox::Sandbox&, const std::string&)>& taken) {
    hv::sandbox::Sandbox probe;
    std::vector<AskedRoute> routes;
    for (const std::string& path : probe.routePaths()) {
        if (!taken(probe, path)) continue;
        hv::sandbox::Request r;
        r.method = "POST";
        r.path = path;
        r.headers.emplace("token", probe.issueSession("A0001"));
        r.askedNames = std::make_shared<std::set<std::string>>();
        probe.dispatch(r);
        routes.push_back({path, *r.askedNames});
    }
    return routes;
}

// "yyyy<sep>MM<sep>dd".
inline std::string dayText(std::chrono::year_month_day day, char separator) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%c%02u%c%02u", int(day.year()), separator, unsigned(day.month()), separator,
                  unsigned(day.day()));
    return text;
}

// One question about a period: a month, or its whole year for a route that asks for a
// year only.
struct PeriodQuestion {
    std::string path;
    hv::Json body;
    int year;
    unsigned month;
    bool wholeYear;
    std::string key() const { return path + " " + body.dump(); }
    // The campus instant the period is over ("yyyy-MM-ddTHH:mm:ss").
    std::string over() const {
        using namespace std::chrono;
        if (wholeYear) return std::to_string(year + 1) + "-01-01T00:00:00";
        const year_month next = std::chrono::year(year) / std::chrono::month(month) + months(1);
        return dayText(year_month_day{next / 1}, '-') + "T00:00:00";
    }
};

// The bodies a route takes about month `month` of `year` (its year for a route that asks
// for a year only, each kind it lists by, the month's first, middle and last days for a
// route that asks for a day).
inline std::vector<PeriodQuestion> questionsAbout(const AskedRoute& route, int year, unsigned month) {
    using std::chrono::year_month_day;
    const year_month_day first{std::chrono::year(year), std::chrono::month(month), std::chrono::day(1)};
    const year_month_day last{std::chrono::year_month_day_last(first.year(), std::chrono::month_day_last(first.month()))};
    hv::Json body = hv::Json::object();
    const bool wholeYear = route.reads("year") && !route.reads("month");
    if (wholeYear) {
        body["year"] = year;
    } else if (route.reads("year")) {
        body["year"] = year;
        body["month"] = month;
    } else if (route.reads("month")) {
        char text[8];
        std::snprintf(text, sizeof text, "%04d%02u", year, month);
        body["month"] = text;
    }
    if (route.reads("startYear") || route.reads("endYear"))
        body.update(hv::Json{{"startYear", year}, {"startMonth", month}, {"endYear", year}, {"endMonth", month}});
    if (route.reads("startDateStr") || route.reads("endDateStr"))
        body.update(hv::Json{{"startDateStr", dayText(first, '/')}, {"endDateStr", dayText(last, '/')}});
    if (route.reads("startDate") || route.reads("endDate"))
        body.update(hv::Json{{"startDate", dayText(first, '-')}, {"endDate", dayText(last, '-') + " 23:59:59"}});
    if (route.reads("monthStr")) body["monthStr"] = dayText(first, '-').substr(0, 7);
    std::vector<hv::Json> bodies = {body};
    // Each further parameter multiplies the bodies by the values it takes.
    auto each = [&bodies](const std::string& name, const std::vector<std::string>& values) {
        std::vector<hv::Json> out;
        for (const hv::Json& b : bodies)
            for (const auto& value : values) {
                hv::Json with = b;
                with[name] = value;
                out.push_back(std::move(with));
            }
        bodies = std::move(out);
    };
    for (const auto& [name, values] : kListKinds)
        if (route.reads(name)) each(name, values);
    for (const auto& [name, separator] : kOneDayParams) {
        if (!route.reads(name)) continue;
        std::vector<std::string> days;
        for (unsigned d : {1u, 15u, unsigned(last.day())})
            days.push_back(dayText(year_month_day{first.year(), first.month(), std::chrono::day(d)}, separator));
        each(name, days);
    }
    std::vector<PeriodQuestion> out;
    for (auto& b : bodies) out.push_back({route.path, std::move(b), year, month, wholeYear});
    return out;
}

}  // namespace hv::test
