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
#include "tests/support/CampusInstant.h"
#include "tests/support/PeriodQuestions.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// A month that is over reads the same at any later instant: every route of the server's
// route table that answers about a month (it asks for a year, a month or the days of
// one) answers the same for every seeded employee before and after a month's turn and a
// year's turn, but for the month just closed and the month just begun. A figure keyed to
// "now" (or to the newest month) anywhere shows as a difference in an older month.

// Whether a parameter name speaks of a calendar time: such a name the sweep must know.
bool speaksOfTime(const std::string& name) {
    std::string lower;
    for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"year", "month", "date", "day"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

using test::AskedRoute;

// The routes of the table that ask for a month, a year or a day, and the parameters each
// asks for.
std::vector<AskedRoute> routesAskingForAMonth(std::vector<std::string>& unknown) {
    std::vector<AskedRoute> routes;
    for (AskedRoute& route : test::askedRoutes([](const Sandbox&, const std::string&) { return true; })) {
        for (const std::string& name : route.params)
            if (!test::kPeriodParams.count(name) && !test::kOneDayParams.count(name) && speaksOfTime(name))
                unknown.push_back(route.path + " asks for \"" + name + "\"");
        if (route.asksForAPeriod()) routes.push_back(std::move(route));
    }
    return routes;
}

// One question to one route: its body and the months its answer is about.
struct Question {
    std::string path;
    Json body;
    std::set<int> months;  // PayMonth indexes
    std::string key() const { return path + " " + body.dump(); }
};

// The questions about month `m` a route takes, each with the months it is about: the
// month, or its year's twelve for a route that asks for a year only.
std::vector<Question> questionsAbout(const AskedRoute& route, PayMonth m) {
    std::vector<Question> out;
    for (auto& q : test::questionsAbout(route, m.year(), unsigned(m.month()))) {
        std::set<int> months = {m.index};
        if (q.wholeYear)
            for (int i = 1; i <= 12; ++i) months.insert(PayMonth::of(m.year(), i).index);
        out.push_back({q.path, std::move(q.body), std::move(months)});
    }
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
        test::setCampusNow(scope.clock(), at);
        std::map<std::string, Json> answers;
        for (const auto& [empNo, token] : tokens)
            for (const PayMonth& m : monthsAsked(closed))
                for (const AskedRoute& route : routes)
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
        test::setCampusNow(scope.clock(), before);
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
                for (const AskedRoute& route : routes)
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
        static const std::vector<AskedRoute> table = routesAskingForAMonth(unknown);
        routes = table;
        for (const auto& u : unknown) ADD_FAILURE() << u << ", which this sweep cannot fill";
    }

    ManualClockScope scope;
    std::vector<AskedRoute> routes;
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
