#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackSandboxTest.h"
#include "tests/support/PeriodQuestions.h"
#include "tests/support/ProcessSize.h"
#include "tests/support/RecordedRequests.h"

using namespace hv;
using namespace hv::sandbox;

// Its own namespace: the unity build joins this folder's files.
namespace read_sweep {

// A value nobody sent before: a number, then 2,000 Chinese characters (6 KB). A kept copy
// of it, or a key cut from it, stands far above the bytes a read may leave; a longer
// value would show nothing more, while every route reads each parameter whole, so the
// sweep's few thousand requests cost in proportion to it.
std::string freshLongValue(std::size_t n) {
    static const std::string chinese = [] {
        std::string text;
        for (int i = 0; i < 2000; ++i) text += "閱";
        return text;
    }();
    return std::to_string(n) + chinese;
}

// One way of asking a read route: its body (JSON, or form fields), whose session.
struct Asking {
    std::string name;  // for the failure's words
    std::string userNo;  // empty: no login
    bool asJson = false;
    // The body of the `n`th request of the sweep.
    std::function<Json(std::size_t n)> body;
};

// What one employee keeps of each kind of the ledger.
std::map<std::string, std::size_t> ledgerCounts(const Sandbox& sandbox, const std::string& userNo) {
    std::map<std::string, std::size_t> counts;
    for (const std::string& kind : sandbox.ledger().kinds()) counts[kind] = sandbox.ledger().count(userNo, kind);
    return counts;
}

class ReadSweepTest : public test::LoopbackSandboxTest {
protected:
    std::string token(const std::string& who) {
        if (who.empty()) return {};
        std::string& held = sessions[who];
        if (held.empty()) held = sandbox->issueSession(who);
        return held;
    }
    // A request answered in-process on the calling thread, so that nothing but the route's
    // own work moves the heap while it is weighed. A route that ends the session it was asked
    // with (none declared as reading should) is given a new one for the next request.
    int dispatch(const std::string& path, const Asking& asking, std::size_t n) {
        Request r;
        r.method = "POST";
        r.path = path;
        if (!asking.userNo.empty()) r.headers.emplace("token", token(asking.userNo));
        const Json body = asking.body(n);
        if (asking.asJson) {
            r.body = body.dump();
            r.headers.emplace("content-type", "application/json");
        } else {
            for (const auto& [key, value] : body.items()) r.params.emplace(key, jsonAsText(value));
        }
        return sandbox->dispatch(std::move(r)).status;
    }
    std::map<std::string, std::string> sessions;
};

// Every route the table declares as reading, asked again and again with fresh values, keeps
// nothing: no kind of the ledger grows, and neither do the heap's bytes in use (weighed over
// two rounds, the lesser growth: what is built once, a cache or a formatter, grows one
// round; what is kept of each request grows both). Each route is asked as the walk-throughs
// asked it, then with each parameter it reads (those it asks for, and those the walks sent)
// a fresh long text, with the walk's login and without one.
TEST_F(ReadSweepTest, RoutesDeclaredAsReadingKeepNothingTheyAreAsked) {
    constexpr std::size_t kWarm = 1, kRound = 4;
    // Below what the smallest kept key costs (a map's node of links and an 8-byte number is
    // 40 bytes; a key cut to a bound, as a read must cut it, costs more), so that a lookup
    // that inserts is caught whatever length it cuts the key to. A read that keeps nothing
    // leaves nothing behind over two rounds: the lesser growth is 0 for every route.
    constexpr long long kKeptBytesPerRead = 32;
    const auto recorded = test::recordedRequests();
    ASSERT_FALSE(recorded.empty()) << "no recorded walk-through requests";
    // The parameters each read route asks for, learnt from the route table itself.
    std::map<std::string, std::set<std::string>> params;
    for (const auto& route : test::askedRoutes(
             [](const Sandbox& probe, const std::string& path) { return !probe.isWriteRoute(path); }))
        params[route.path] = route.params;
    // The walks' own requests of each read route: a few distinct ones each.
    std::map<std::string, std::vector<test::RecordedRequest>> walked;
    std::set<std::string> seen;
    for (const auto& r : recorded) {
        if (sandbox->isWriteRoute(r.path) || r.files) continue;
        const Json sent = r.body.is_null() ? r.form : r.body;
        if (!seen.insert(r.path + " " + r.userNo + " " + sent.dump()).second || walked[r.path].size() >= 2) continue;
        walked[r.path].push_back(r);
        for (const auto& [key, value] : sent.items()) params[r.path].insert(key);
    }
    std::size_t n = 0, swept = 0;
    for (const std::string& path : sandbox->routePaths()) {
        // Files (pictures, videos, documents) take no parameters.
        if (sandbox->isWriteRoute(path) || path.find("/resources/") != std::string::npos) continue;
        std::vector<Asking> askings;
        for (const auto& r : walked[path])
            askings.push_back({"as the walk asked it", r.userNo, !r.body.is_null(),
                               [sent = r.body.is_null() ? r.form : r.body](std::size_t) { return sent; }});
        const bool asJson = !walked[path].empty() && !walked[path].front().body.is_null();
        const Json base = walked[path].empty() ? Json::object() : walked[path].front().body.is_null()
                                                                      ? walked[path].front().form
                                                                      : walked[path].front().body;
        const auto longValues = [names = params[path], base](std::size_t at) {
            Json body = base.is_object() ? base : Json::object();
            for (const std::string& name : names) body[name] = freshLongValue(at);
            return body;
        };
        for (const std::string who : {"A0001", ""})
            askings.push_back({who.empty() ? "fresh long values, no login" : "fresh long values, " + who, who, asJson,
                               longValues});
        for (const Asking& asking : askings) {
            SCOPED_TRACE(path + " " + asking.name);
            for (std::size_t i = 0; i < kWarm; ++i) dispatch(path, asking, n++);
            const auto ledgerBefore = ledgerCounts(*sandbox, asking.userNo);
            const long long growth = test::heapGrowthOfARound([&] {
                for (std::size_t i = 0; i < kRound; ++i) dispatch(path, asking, n++);
            });
            EXPECT_LT(growth, static_cast<long long>(kRound) * kKeptBytesPerRead)
                << path << " is declared as reading, yet keeps " << growth << " bytes for " << kRound
                << " requests " << asking.name;
            for (const auto& [kind, count] : ledgerCounts(*sandbox, asking.userNo))
                EXPECT_LE(count, ledgerBefore.at(kind)) << path << ": declared as reading, yet adds " << kind;
        }
        ++swept;
    }
    EXPECT_GT(swept, 100u);
}

}  // namespace read_sweep
