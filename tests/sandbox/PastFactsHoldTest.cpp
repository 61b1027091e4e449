#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/foundation/Date.h"
#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/PeriodQuestions.h"
#include "tests/support/RecordedRequests.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// A fact dated in the past reads the same on every later day. Every read route of the
// server's route table is read by every seeded employee at a series of campus instants
// (from 16 December 2026 23:50: each of the next seven days, the 1st and the 15th of each
// month for a year, and every day a seed names from the month of the first instant on) on
// one server that runs on through them, its world seeded once (a record placed near today
// to look live is placed then and never moves); between two readings of a question:
//   - a question about a period over by the earlier one (a month, its days, a year)
//     answers the same at the later one;
//   - a record of a list in any other answer whose dates are all before the earlier
//     instant is still there, the same, at the later one;
//   - a leave balance reads the same, and on a server that ran on from the instant
//     before it reads that less exactly what was filed on it in between;
//   - a server started at the instant, as hv starts one, reads the balances and the
//     payslip of a closed month as the one that ran on does.
// Besides the questions the table's parameters make, each read request the walk-throughs
// send is asked as its screen sends it, by its employee (a list of one kind, a page): a
// list a screen shows full must not read empty later while it listed records dated
// before the earlier reading.

using Day = std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr const char* kBalancePath = "vlhb/au/employeeSearch_queryEmployeeHoliday.action";
constexpr const char* kPayslipPath = "vlhb/au/employeeSearch_querySalaryDetailByEmpNoAndDate.action";

using test::AskedRoute;
using test::dayText;

// Every route of the table that does not write, with the parameters it asks for.
std::vector<AskedRoute> readRoutes() {
    return test::askedRoutes([](const Sandbox& probe, const std::string& path) {
        // A file's route answers its bytes, which carry no date.
        return !probe.isWriteRoute(path) && path.find("/resources/") == std::string::npos;
    });
}

// One question to a route and, for a question about a period, the instant the period is
// over ("yyyy-MM-ddTHH:mm:ss"; empty for a question about no period).
struct Question {
    std::string path;
    Json body;
    std::string over;
    std::string key() const { return path + " " + body.dump(); }
};

// A server date in an answer ("2026-12-16", "2026-12-16T08:00:00", "2026-12-16 08:00"),
// as the instant by which it is past: a day once it is over.
std::optional<std::string> pastFrom(const std::string& text) {
    static const std::regex date(R"(^(\d{4}-\d{2}-\d{2})(?:[T ](\d{2}:\d{2})(:\d{2})?)?(?:\.\d+)?$)");
    std::smatch m;
    if (!std::regex_match(text, m, date)) return std::nullopt;
    // A day, or a day's midnight as this server writes a day: past once the day is over.
    if (!m[2].matched || (m[2].str() == "00:00" && (!m[3].matched || m[3].str() == ":00"))) return m[1].str() + "T23:59:59";
    return m[1].str() + "T" + m[2].str() + (m[3].matched ? m[3].str() : ":00");
}

// The records of an answer's lists whose own dates are all before `before` (and that have
// one). An object outside a list is the answer's view of now (a window, a count), not a
// record.
void datedRecords(const Json& answer, const std::string& before, std::vector<const Json*>& out, bool listed = false) {
    if (answer.is_array()) {
        for (const Json& item : answer) datedRecords(item, before, out, true);
        return;
    }
    if (!answer.is_object()) return;
    bool dated = false, past = true;
    for (const auto& [key, value] : answer.items()) {
        if (value.is_string()) {
            if (auto at = pastFrom(value.get<std::string>())) {
                dated = true;
                past = past && *at < before;
            }
        } else {
            datedRecords(value, before, out);
        }
    }
    if (listed && dated && past) out.push_back(&answer);
}

void everyObject(const Json& answer, std::multiset<std::string>& out) {
    if (answer.is_array()) {
        for (const Json& item : answer) everyObject(item, out);
    } else if (answer.is_object()) {
        out.insert(answer.dump(-1, ' ', false, Json::error_handler_t::replace));
        for (const auto& [key, value] : answer.items()) everyObject(value, out);
    }
}

// What names a record: its ids and numbers ("...Id", "...No"), empty when it has none.
std::string identityOf(const Json& record) {
    std::string id;
    for (const auto& [key, value] : record.items()) {
        if (!value.is_primitive() || key.size() < 2) continue;
        const std::string tail = key.substr(key.size() - 2);
        if (tail == "Id" || tail == "No" || tail == "ID") id += key + "=" + value.dump() + ";";
    }
    return id;
}

void everyIdentified(const Json& answer, std::map<std::string, std::string>& out) {
    if (answer.is_array()) {
        for (const Json& item : answer) everyIdentified(item, out);
    } else if (answer.is_object()) {
        if (const std::string id = identityOf(answer); !id.empty())
            out[id] = answer.dump(-1, ' ', false, Json::error_handler_t::replace);
        for (const auto& [key, value] : answer.items()) everyIdentified(value, out);
    }
}

// Whether an answer lists any record: an element in one of its lists.
bool listsARecord(const Json& answer) {
    if (answer.is_array()) return !answer.empty();
    if (answer.is_object())
        for (const auto& [key, value] : answer.items())
            if (listsARecord(value)) return true;
    return false;
}

// A read request of the walk-throughs: who sent it, to which route, with what.
struct ScreenQuestion {
    std::string who, path;
    Json body;
};

// The walk-throughs' read requests to the read routes of the table, each once.
// A route that asks for a period is asked about its periods already; a request that
// starts something ("start": "Y", an exam's attempt) is no question.
std::vector<ScreenQuestion> screenQuestions(const std::vector<AskedRoute>& routes) {
    std::set<std::string> reads;
    for (const auto& route : routes)
        if (!route.asksForAPeriod()) reads.insert(route.path);
    std::set<std::string> seen;
    std::vector<ScreenQuestion> out;
    for (const auto& r : test::recordedRequests()) {
        if (r.write || r.userNo.empty() || !reads.count(r.path) || r.path == kBalancePath) continue;
        Json body = r.body.is_object() ? r.body : Json::object();
        if (r.form.is_object())
            for (const auto& [key, value] : r.form.items()) body[key] = value;
        if (jsonText(body, "start") == "Y") continue;
        if (seen.insert(r.userNo + " " + r.path + " " + body.dump()).second) out.push_back({r.userNo, r.path, body});
    }
    return out;
}

// A balance answer less its sick leave left: an illness enters the books on its first day,
// not before (its figure is checked where the leave is).
Json withoutIllness(Json answer) {
    if (Json* holiday = answer.contains("body") && answer["body"].contains("employeeHoliday")
                            ? &answer["body"]["employeeHoliday"]
                            : nullptr)
        holiday->erase("sickLeaveDaysSurplus");
    return answer;
}

std::string shown(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 500); }

// The campus instants read, in order: from `first`, each of the next seven days, the 1st
// and the 15th of each month for a year, and every day a seed names from a year before
// `first` to a year after it, at the same hour.
std::vector<std::string> instantsFrom(const std::string& first, const std::string& seedsFrom) {
    const std::string hour = first.substr(10);
    std::set<std::string> days;
    const int y = std::atoi(first.substr(0, 4).c_str());
    const unsigned mo = unsigned(std::atoi(first.substr(5, 2).c_str())), d = unsigned(std::atoi(first.substr(8, 2).c_str()));
    const Day start{year_month_day{std::chrono::year(y), std::chrono::month(mo), std::chrono::day(d)}};
    for (int k = 0; k <= 7; ++k) days.insert(dayText(year_month_day{start + std::chrono::days(k)}, '-'));
    const std::chrono::year_month month = year_month_day{start}.year() / year_month_day{start}.month();
    for (int k = 1; k <= 12; ++k) {
        const auto shifted = month + std::chrono::months(k);
        days.insert(dayText(year_month_day{shifted / 1}, '-'));
        days.insert(dayText(year_month_day{shifted / 15}, '-'));
    }
    const std::string from = seedsFrom;
    const std::string to = dayText(year_month_day{start + std::chrono::days(365)}, '-');
    static const std::regex seedDay(R"("(\d{4}-\d{2}-\d{2}))");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Sandbox::defaultDataDir())) {
        if (entry.path().extension() != ".json") continue;
        const std::string text = readFileBytes(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), seedDay); it != std::sregex_iterator(); ++it) {
            const std::string day = (*it)[1].str();
            if (day >= from && day <= to && CampusClock::read(day + hour)) days.insert(day);
        }
    }
    std::vector<std::string> out;
    for (const auto& day : days) out.push_back(day + hour);
    return out;
}

std::set<std::string>& faultyPaths() {
    static std::set<std::string> paths;
    return paths;
}

class PastFactsHoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const std::vector<AskedRoute> table = readRoutes();
        routes = table;
        static const std::vector<ScreenQuestion> screens = screenQuestions(table);
        screened = screens;
    }

    // A server started at `at` with a session for every seeded account.
    struct World {
        std::unique_ptr<Sandbox> sandbox;
        std::map<std::string, std::string> tokens;
    };
    World startAt(const std::string& at) {
        [&] { ASSERT_NO_FATAL_FAILURE(test::setCampusNow(scope.clock(), at)); }();
        World world{std::make_unique<Sandbox>(), {}};
        for (const auto& account : world.sandbox->accounts().all())
            world.tokens[account.userNo] = world.sandbox->issueSession(account.userNo);
        return world;
    }

    static Json ask(World& world, const std::string& who, const std::string& path, const Json& body) {
        Request r;
        r.method = "POST";
        r.path = path;
        r.headers.emplace("token", world.tokens[who]);
        r.body = body.dump();
        const Answer a = world.sandbox->dispatch(r);
        const auto parsed = parseJson(a.body);
        return Json{{"status", a.status}, {"body", parsed ? *parsed : Json(std::to_string(std::hash<std::string>{}(a.body)))}};
    }

    // The months asked about at instant `at`: the two before its own, which each instant
    // shares with the next, and the last one whole before the series, asked at every
    // instant.
    static std::vector<std::pair<int, unsigned>> monthsAskedAt(const std::string& at) {
        const int y = std::atoi(at.substr(0, 4).c_str()), m = std::atoi(at.substr(5, 2).c_str());
        const int now = y * 12 + m - 1;
        std::set<int> indexes = {now - 2, now - 1, 2026 * 12 + 8};
        std::vector<std::pair<int, unsigned>> months;
        for (int index : indexes) months.push_back({index / 12, unsigned(index % 12 + 1)});
        return months;
    }

    // Each question of every read route to every employee is read at every `kEvery`-th
    // instant, staggered over the questions, so that each instant reads a share of all of
    // them and each question is read across the whole series; the balances and the
    // payslip of the month before the series, whose facts it turns on, at every instant.
    static constexpr std::size_t kEvery = 24, kScreenEvery = 6;
    std::map<std::string, Json> readAll(World& world, const std::string& at, std::size_t index, bool alwaysOnly = false) {
        std::map<std::string, Json> answers;
        for (const auto& [who, token] : world.tokens)
            for (const AskedRoute& route : routes) {
                std::vector<Question> questions;
                if (route.path == kBalancePath) {
                    // This year's, and each of the two years the series runs over.
                    questions.push_back({route.path, Json::object(), ""});
                    for (int year : {2026, 2027}) questions.push_back({route.path, Json{{"year", year}}, ""});
                } else if (!route.asksForAPeriod()) {
                    questions.push_back({route.path, Json::object(), ""});
                } else {
                    for (const auto& [y, m] : monthsAskedAt(at))
                        for (auto& q : test::questionsAbout(route, y, m))
                            questions.push_back({q.path, std::move(q.body), q.over()});
                }
                for (const Question& q : questions) {
                    const std::string key = who + " " + q.key();
                    const bool always = route.path == kBalancePath ||
                                        (route.path == kPayslipPath && q.over == "2026-10-01T00:00:00");
                    if (!always && (alwaysOnly || (std::hash<std::string>{}(key) + index) % kEvery != 0)) continue;
                    if (!answers.count(key)) answers[key] = Json{{"over", q.over}, {"answer", ask(world, who, q.path, q.body)}};
                }
            }
        // The screens' own questions, every one at the first instant (the day they were
        // recorded on) and a share of them at each later one.
        for (const ScreenQuestion& q : screened) {
            const std::string key = q.who + " " + q.path + " " + q.body.dump();
            if (alwaysOnly || (index > 0 && (std::hash<std::string>{}(key) + index) % kScreenEvery != 0)) continue;
            if (!answers.count(key)) answers[key] = Json{{"over", ""}, {"answer", ask(world, q.who, q.path, q.body)}};
        }
        return answers;
    }

    // What differs between a question's last reading, `was` at `earlierAt`, and this one,
    // `is` at `laterAt`.
    static void compare(const std::string& key, const Json& was, const std::string& earlierAt, const Json& is,
                        const std::string& laterAt, std::size_t& counted) {
        // Every fault names its route in the summary; the first dozen are told in full.
        const std::string path = key.substr(key.find(' ') + 1, key.find(' ', key.find(' ') + 1) - key.find(' ') - 1);
        struct Counter {
            std::size_t& count;
            const std::string& path;
            std::size_t operator++(int) {
                faultyPaths().insert(path);
                return count++;
            }
        } faults{counted, path};
        const std::string over = jsonText(was, "over");
        if (!over.empty() && over <= earlierAt) {
            if (was["answer"] != is["answer"] && faults++ < 12)
                ADD_FAILURE() << key << "\nat " << earlierAt << ": " << shown(was["answer"]) << "\nat " << laterAt << ": "
                              << shown(is["answer"]);
            return;
        }
        const bool thisYears = key.find("{}") != std::string::npos;
        if (key.find(kBalancePath) != std::string::npos) {
            if ((!thisYears || earlierAt.substr(0, 4) == laterAt.substr(0, 4)) &&
                withoutIllness(was["answer"]) != withoutIllness(is["answer"]) &&
                faults++ < 12)
                ADD_FAILURE() << "a balance changed with nothing filed: " << key << "\nat " << earlierAt << ": "
                              << shown(was["answer"]) << "\nat " << laterAt << ": " << shown(is["answer"]);
            return;
        }
        std::vector<const Json*> past;
        datedRecords(was["answer"], earlierAt, past);
        if (past.empty()) return;
        // A window or a batch may let a record go; a list of the past does not empty out.
        if (!listsARecord(is["answer"])) {
            if (faults++ < 12)
                ADD_FAILURE() << key << "\nlisted records dated before " << earlierAt << ": " << shown(was["answer"])
                              << "\nand reads empty at " << laterAt << ": " << shown(is["answer"]);
            return;
        }
        std::multiset<std::string> now;
        everyObject(is["answer"], now);
        std::map<std::string, std::string> nowById;
        everyIdentified(is["answer"], nowById);
        for (const Json* record : past) {
            const std::string text = record->dump(-1, ' ', false, Json::error_handler_t::replace);
            if (now.count(text)) continue;
            // A list that shows a window or a batch (the themes still open, a batch of
            // members) lets a record go; one it still shows must read as it did.
            const std::string id = identityOf(*record);
            if (!id.empty() && !nowById.count(id)) continue;
            // A record that moved on in its life (an unpaid order lapsed) is a new fact.
            if (!id.empty() && record->contains("state") &&
                jsonText(parseJson(nowById[id]).value_or(Json::object()), "state") != jsonText(*record, "state"))
                continue;
            if (faults++ < 12)
                ADD_FAILURE() << key << "\na record dated before " << earlierAt << ": " << shown(*record)
                              << "\nreads otherwise or is not in the answer at " << laterAt << ": "
                              << shown(is["answer"]);
        }
    }

    ManualClockScope scope;
    std::vector<AskedRoute> routes;
    std::vector<ScreenQuestion> screened;
};

TEST_F(PastFactsHoldTest, TheRouteTableReadsThePayslipTheBalancesTheTimeRecordsAndTheListsWithoutADate) {
    std::set<std::string> paths, undated;
    for (const auto& route : routes) {
        paths.insert(route.path);
        if (!route.asksForAPeriod()) undated.insert(route.path);
    }
    for (const char* path : {"vlhb/au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", kBalancePath,
                             "vlhb/au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action",
                             "vlhb/au/employeeSearch_queryAtteemploymentByEmpNoAndDateStr.action"})
        EXPECT_TRUE(paths.count(path)) << path;
    EXPECT_GT(undated.size(), 20u);
}

TEST_F(PastFactsHoldTest, WhatIsDatedBeforeAnInstantReadsTheSameAtEveryLaterOne) {
    const std::string first = "2026-12-16T23:50:00";
    const std::vector<std::string> instants = instantsFrom(first, "2026-12-01");
    ASSERT_GT(instants.size(), 31u);
    std::size_t faults = 0, filings = 0;
    // The routes whose screens' questions list records on the first day.
    std::set<std::string> readFull;
    World lived, before;
    std::map<std::string, Json> earlier;
    std::string earlierAt;
    // Each question's last reading: its instant and answer.
    std::map<std::string, std::pair<std::string, Json>> lastRead;
    // What was filed on the earlier world since its reading: days by employee and year.
    std::map<std::pair<std::string, int>, double> filed;
    for (std::size_t index = 0; index < instants.size(); ++index) {
        const std::string& at = instants[index];
        SCOPED_TRACE(at);
        if (!lived.sandbox) lived = startAt(at);
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(scope.clock(), at));
        for (auto& [who, token] : lived.tokens) token = lived.sandbox->issueSession(who);
        auto answers = readAll(lived, at, index);
        if (index == 0)
            for (const ScreenQuestion& q : screened)
                if (const auto found = answers.find(q.who + " " + q.path + " " + q.body.dump());
                    found != answers.end() && listsARecord(found->second["answer"]["body"]))
                    readFull.insert(q.path);
        for (const auto& [key, answer] : answers) {
            auto last = lastRead.find(key);
            if (last != lastRead.end()) compare(key, last->second.second, last->second.first, answer, at, faults);
            lastRead[key] = {at, answer};
        }
        // A server started now: the facts the series turns on read as on the one that ran on.
        World world = startAt(at);
        std::map<std::string, Json> started = readAll(world, at, index, true);
        for (auto& [key, answer] : started)
            if (answers.count(key) && answers[key] != answer && faults++ < 12)
                ADD_FAILURE() << "a server started at " << at << " reads otherwise than one that ran on: " << key
                              << "\nran on: " << shown(answers[key]["answer"]) << "\nstarted: " << shown(answer["answer"]);
        if (!earlier.empty()) {
            // The balances read on the started server, which takes the filings.
            // The earlier world, run on to this instant: its balances less what was filed.
            ASSERT_NO_FATAL_FAILURE(test::setCampusNow(scope.clock(), at));
            for (auto& [who, token] : before.tokens) token = before.sandbox->issueSession(who);
            for (const auto& [who, token] : before.tokens)
                for (int year : {2026, 2027}) {
                    const Json body{{"year", year}};
                    const std::string key = who + " " + std::string(kBalancePath) + " " + body.dump();
                    if (!earlier.count(key)) continue;
                    Json ranOn = ask(before, who, kBalancePath, body)["body"]["employeeHoliday"];
                    Json read = Json(earlier[key])["answer"]["body"]["employeeHoliday"];
                    const double drawn = filed[{who, year}];
                    const double expected = std::atof(jsonText(read, "absenceLeaveSurplus", "nan").c_str()) - drawn;
                    if (std::atof(jsonText(ranOn, "absenceLeaveSurplus", "nan").c_str()) != expected && faults++ < 12)
                        ADD_FAILURE() << who << " " << year << ": " << drawn << " days filed since " << earlierAt
                                      << ", the balance read " << shown(read) << "\nand reads at " << at << ": "
                                      << shown(ranOn);
                    for (const char* moving : {"absenceLeaveSurplus", "sickLeaveDaysSurplus"}) {
                        ranOn.erase(moving);
                        read.erase(moving);
                    }
                    if (ranOn != read && faults++ < 12)
                        ADD_FAILURE() << who << " " << year << ": only personal leave was filed since " << earlierAt
                                      << ", yet the balance read " << shown(read) << "\nand reads at " << at << ": "
                                      << shown(ranOn);
                }
        }
        // A morning of personal leave for each employee, on the first work day a week on
        // that his calendar leaves free, filed in this world after its reading.
        filed.clear();
        const int y = std::atoi(at.substr(0, 4).c_str()), mo = std::atoi(at.substr(5, 2).c_str()),
                  d = std::atoi(at.substr(8, 2).c_str());
        const Day today{year_month_day{std::chrono::year(y), std::chrono::month(unsigned(mo)), std::chrono::day(unsigned(d))}};
        for (const auto& [who, token] : world.tokens) {
            for (int ahead = 7; ahead < 21; ++ahead) {
                const std::string day = dayText(year_month_day{today + std::chrono::days(ahead)}, '-');
                const std::string agent = who == "A0001" ? "A0002" : "A0001";
                Json leave{{"applyEmpNo", who},          {"applyTypeValueDesc", "上半天假"},
                           {"leaveTypeValueDesc", "事假"}, {"leaveStartTime", day + "T08:00:00"},
                           {"leaveEndTime", day + "T12:00:00"}, {"scheduleStartDate", day + "T00:00:00"},
                           {"scheduleEndDate", day + "T00:00:00"}, {"leaveReason", "家中有事"},
                           {"agentEmpNo", agent}};
                const Answer saved = test::postToSandbox(*world.sandbox, "hr/LeaveApply_insertLeave.action", token,
                                                         Json{{"leaveApplyB", leave}});
                if (saved.status != 200) continue;
                Json stored = parseJson(saved.body).value_or(Json::object())["leaveApplyB"];
                const Answer started = test::postToSandbox(
                    *world.sandbox, "workflow/workFlow_startProcessByFormNo.action", token,
                    Json{{"formNo", "HRM003-VLHB"},
                         {"vars", Json::object()},
                         {"userOrderId", stored["leaveApplyHId"]},
                         {"modeles", test::signOffChain(*world.sandbox, token, "HRM003-VLHB")}});
                if (started.status != 200) continue;
                filed[{who, std::atoi(day.substr(0, 4).c_str())}] += jsonDouble(stored, "applyDays", 0);
                ++filings;
                break;
            }
        }
        before = std::move(world);
        earlier = std::move(started);
        earlierAt = at;
    }
    std::string paths;
    for (const auto& p : faultyPaths()) paths += p + "\n";
    EXPECT_EQ(faults, 0u) << "facts dated in the past that read otherwise later, on\n" << paths;
    EXPECT_GT(filings, instants.size());
    // The lists the screens show full are read full: the hardship-aid pages among them.
    EXPECT_GT(readFull.size(), 60u);
    for (const char* path : {"vlhb/party/succour_querySucApply.action", "vlhb/party/succour_querySucApplyByEmp.action",
                             "vlhb/hr/LeaveApply_queryLeavesByPage.action"})
        EXPECT_TRUE(readFull.count(path)) << path;
}

}  // namespace
