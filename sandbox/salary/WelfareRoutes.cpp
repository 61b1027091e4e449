/*
 * Answers four read-only routes about an employee's insurance, rewards and party payments out of
 * one JSON seed, read when the routes are added and then shared unchanged by every handler. Each
 * handler looks up its section by the token's employee number, copies what it finds, and stamps
 * that number on the copy. Insurance and rewards come back as the seed states them, while the
 * payment history is generated from a count and a latest quarter, then cut into pages. An employee
 * without an entry gets empty lists or objects, not an error.
 */
#include "sandbox/salary/WelfareRoutes.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/news/PublishedDocuments.h"

namespace hv::sandbox {
namespace {

Json readWelfareSeed(const std::filesystem::path& file) {
    // A seed that cannot be read, or whose top level is not an object, counts as an empty one, so
    // the routes are still registered and answer with nothing in them.
    if (auto json = readJsonFile(file); json && json->is_object()) return *json;
    return Json::object();
}

// The part of the seed for one employee; an empty object when the seed has none.
const Json& welfareOf(const Json& seed, const char* section, const std::string& userNo) {
    // Static because the function returns a reference: the fallback has to outlive the call, just
    // as a found entry lives on in the seed.
    static const Json none = Json::object();
    const Json* all = jsonFind(seed, section);
    const Json* mine = all ? jsonFind(*all, userNo) : nullptr;
    return mine ? *mine : none;
}

// The payments of an employee, newest first: one a quarter going back from the
// latest quarter paid.
Json partyPayments(const Json& seed, const std::string& userNo) {
    const Json& mine = welfareOf(seed, "partyPayments", userNo);
    const long long count = jsonInt(mine, "count", 0);
    int year = int(jsonInt(mine, "latestYear", 2016));
    int season = int(jsonInt(mine, "latestSeason", 1));
    const Json money = mine.value("money", Json(0));
    char dues[32];
    std::snprintf(dues, sizeof dues, "%04d-%02d-01T00:00:00", year, season * 3);
    Json rows = Json::array();
    for (long long i = 0; i < count; ++i) {
        char created[32];
        // The first month of the quarter: season 4 gives 4 * 3 - 2 = 10, so a payment for 2015 is
        // created on 2015-10-10.
        std::snprintf(created, sizeof created, "%04d-%02d-10T00:00:00", year, season * 3 - 2);
        // The id follows the row's position, 9000 being the newest. It stays the same from page to
        // page because the whole list is built before it is sliced.
        rows.push_back(Json{{"partyPaymentId", 9000 + i}, {"empNo", userNo},     {"money", money},
                            {"payYear", year},          {"paySeason", season}, {"duesDate", dues},
                            {"createDate", created}});
        // Going back from season 1 reaches 0, which becomes season 4 of the year before: 2016
        // season 1 is followed by 2015 season 4.
        if (--season == 0) {
            season = 4;
            --year;
        }
    }
    return rows;
}

}  // namespace

void addWelfareRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    auto seed = std::make_shared<const Json>(readWelfareSeed(seedFile));

    sandbox.handleRead("vlhb/au/employeeSearch_queryInsurance.action", std::nullopt,
        [](const Sandbox& sandbox, const Request& r, const Json& seed) {
        const Json& mine = welfareOf(seed, "insurance", r.userNo);
        // A copy, so that writing the employee number below leaves the shared seed untouched.
        Json accounts = mine.value("insuranceMap", Json::object());
        for (auto& account : accounts) account["empNo"] = r.userNo;
        // The seed names each insurance's notices by id; they open as published.
        Json policies = Json::object();
        if (const Json* named = jsonFind(mine, "insurancePolicyMap"); named && named->is_object())
            for (const auto& [code, references] : named->items()) policies[code] = publishedDocuments(sandbox, references);
        return Answer::json(Json{{"insuranceMap", accounts}, {"insurancePolicyMap", policies}});
    }, seed);

    sandbox.handleRead("vlhb/au/employeeSearch_queryEmpDisReportPubs.action", std::nullopt,
        [](const Sandbox&, const Request& r, const Json& seed) {
        Json list = Json::array();
        const Json& mine = welfareOf(seed, "rewards", r.userNo);
        // An employee without decisions yields the empty object from welfareOf, which is no array
        // and leaves the list empty.
        if (mine.is_array())
            for (const Json& decision : mine) {
                Json row = decision;
                // The list carries summaries only; the detail is answered by the next route, by
                // report number.
                row.erase("detail");
                row["empNo"] = r.userNo;
                list.push_back(std::move(row));
            }
        return Answer::json(Json{{"disReportPubs", list}});
    }, seed);

    // Only the employee's own decisions are answered; another number gives an empty detail.
    sandbox.handleRead("vlhb/au/employeeSearch_queryEmpDisReportDetail.action", std::nullopt,
        [](const Sandbox&, const Request& r, const Json& seed) {
        Json detail = Json::object();
        const Json& mine = welfareOf(seed, "rewards", r.userNo);
        const std::string reportNo = r.param("reportNo");
        // A request without a report number matches no decision and gets the empty detail.
        if (mine.is_array() && !reportNo.empty())
            for (const Json& decision : mine)
                if (jsonText(decision, "reportNo") == reportNo) {
                    detail = decision.value("detail", Json::object());
                    // Set after the copy, so these two values replace whatever the seed's detail
                    // holds under the same keys.
                    detail["reportNo"] = reportNo;
                    detail["empNo"] = r.userNo;
                }
        return Answer::json(Json{{"disReportDetail", detail}});
    }, seed);

    // Answered for the employee of the token, whatever "empNo" the body carries.
    sandbox.handleRead("vlhb/party/partyPayment_queryPayHistory.action", std::nullopt,
        [](const Sandbox&, const Request& r, const Json& seed) {
        Json all = partyPayments(seed, r.userNo);
        // Bounds what the client asks for: a size of 0 becomes 1, 500 becomes 100, and a page
        // below 1 becomes the first.
        const long long size = std::clamp<long long>(r.intParam("pageSize", 10), 1, 100);
        const long long page = std::max<long long>(r.intParam("page", 1), 1);
        // Counts all the employee's payments, not the rows of this page, so the client can tell
        // how many pages there are.
        const long long total = static_cast<long long>(all.size());
        Json rows = Json::array();
        auto [first, end] = Request::slice(all.size(), page, size);
        for (std::size_t i = first; i < end; ++i) rows.push_back(all[i]);
        return Answer::json(Json{{"partyPaymentList", rows}, {"total", total}});
    }, seed);
}

}  // namespace hv::sandbox
